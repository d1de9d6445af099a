#version 440
// A text over its own soft shadow: `source` is the text, `blurred` the same texture already
// blurred; the shadow is the blurred coverage, moved by `offset` and tinted.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 offset;  // the shadow's offset, in texture coordinates
    vec4 color;   // straight alpha
};
layout(binding = 1) uniform sampler2D source;
layout(binding = 2) uniform sampler2D blurred;

void main() {
    vec4 text = texture(source, qt_TexCoord0);
    float coverage = texture(blurred, qt_TexCoord0 - offset).a;
    float shadow = color.a * coverage;
    // Premultiplied: the text, and the shadow wherever the text lets it through.
    fragColor = (text + vec4(color.rgb * shadow, shadow) * (1.0 - text.a)) * qt_Opacity;
}
