#version 440
// The loading spinner's arc: `sweep` radians of a circle, clockwise from the top, with round caps
// and antialiased edges. The item turns; the arc stays where it is in the item.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 color;    // premultiplied
    float side;    // the item's side in pixels
    float stroke;  // the arc's width in pixels
    float sweep;
};

void main() {
    vec2 p = (qt_TexCoord0 - 0.5) * side;
    float radius = 0.5 * (side - stroke);
    float angle = atan(p.x, -p.y);
    if (angle < 0.0)
        angle += 6.28318531;
    float d;
    if (angle <= sweep) {
        d = abs(length(p) - radius) - 0.5 * stroke;
    } else {
        vec2 start = vec2(0.0, -radius);
        vec2 end = radius * vec2(sin(sweep), -cos(sweep));
        d = min(length(p - start), length(p - end)) - 0.5 * stroke;
    }
    fragColor = color * clamp(0.5 - d, 0.0, 1.0) * qt_Opacity;
}
