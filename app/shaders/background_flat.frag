#version 440
// A screen's background under the flat overlay: the picture scaled to cover the screen (centred
// across, top aligned), darkened by black at 58%. A shader of its own rather than a branch of the
// sign-in one: software rendering runs every branch for every pixel, and this is drawn wherever
// nothing opaque covers the window, every frame.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 crop;            // the part of the picture shown, in texture coordinates
};
layout(binding = 1) uniform sampler2D source;

void main() {
    vec3 color = texture(source, crop.xy + qt_TexCoord0 * crop.zw).rgb * (1.0 - 0.58);
    fragColor = vec4(color, 1.0) * qt_Opacity;
}
