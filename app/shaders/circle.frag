#version 440
// The source clipped to the circle inscribed in the item, with a smooth one-pixel edge.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size; // the item's size in pixels
};
layout(binding = 1) uniform sampler2D source;

void main() {
    vec2 centred = (qt_TexCoord0 - 0.5) * size;
    float radius = 0.5 * min(size.x, size.y);
    float inside = clamp(radius - length(centred) + 0.5, 0.0, 1.0);
    fragColor = texture(source, qt_TexCoord0) * inside * qt_Opacity;
}
