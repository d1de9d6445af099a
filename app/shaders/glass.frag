#version 440
// A frosted panel: the blurred backdrop under the panel, a tinted fill and a border, clipped to a
// rounded rectangle with antialiased edges. Only the part below `hiddenTop` is drawn: the panel's
// own content may cover its top. The item may draw one horizontal band of that part (`part`): this
// shader draws the rounded top and bottom, blended; glass_body.frag the body between them.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 backdropRect; // the panel's rectangle in the backdrop's texture coordinates
    vec2 size;         // the panel's size in pixels
    float hiddenTop;   // how much of the panel's top is not drawn, in pixels
    float radius;
    float borderWidth;
    vec4 fillColor;    // premultiplied: Qt hands colour properties over that way
    vec4 borderColor;  // premultiplied
    vec4 part;         // the band drawn: x, y, width, height as parts of the drawn area
};
layout(binding = 1) uniform sampler2D backdrop;

float roundedBoxDistance(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}

void main() {
    vec2 unit = part.xy + qt_TexCoord0 * part.zw;
    vec2 pixel = vec2(0.0, hiddenTop) + unit * vec2(size.x, size.y - hiddenTop);
    float r = min(radius, 0.5 * min(size.x, size.y));
    float d = roundedBoxDistance(pixel - 0.5 * size, 0.5 * size, r);
    float inside = clamp(0.5 - d, 0.0, 1.0);
    float onBorder = clamp(d + borderWidth + 0.5, 0.0, 1.0) * step(0.001, borderWidth);

    vec3 color = texture(backdrop, backdropRect.xy + unit * backdropRect.zw).rgb;
    color = color * (1.0 - fillColor.a) + fillColor.rgb;
    color = color * (1.0 - borderColor.a * onBorder) + borderColor.rgb * onBorder;
    fragColor = vec4(color, 1.0) * inside * qt_Opacity;
}
