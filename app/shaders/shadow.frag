#version 440
// The soft shadow of a rounded rectangle: a Gaussian falloff of the distance to its edge.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;        // this item's size in pixels
    vec4 box;         // the casting rectangle inside this item: x, y, width, height
    float radius;
    float sigma;
    vec4 color;       // straight alpha
};

float roundedBoxDistance(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}

void main() {
    vec2 pixel = qt_TexCoord0 * size;
    vec2 halfSize = 0.5 * box.zw;
    float r = min(radius, min(halfSize.x, halfSize.y));
    float d = roundedBoxDistance(pixel - box.xy - halfSize, halfSize, r);
    // A smooth step over about two standard deviations on each side of the edge.
    float coverage = 1.0 - smoothstep(-1.5 * sigma, 2.0 * sigma, d);
    float alpha = color.a * coverage * qt_Opacity;
    fragColor = vec4(color.rgb * alpha, alpha);
}
