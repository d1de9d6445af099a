#version 440
// The body of a frosted panel drawn by glass.frag: the band between its rounded top and bottom,
// drawn without blending. Its sides are straight there, so the distance to the panel's edge needs
// no rounding; it is the one glass.frag finds for these pixels. The side edges are drawn whole
// rather than faded: nothing under the body is drawn.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 backdropRect; // the panel's rectangle in the backdrop's texture coordinates
    vec2 size;         // the panel's size in pixels
    float hiddenTop;   // how much of the panel's top is not drawn, in pixels
    float borderWidth;
    vec4 fillColor;    // premultiplied: Qt hands colour properties over that way
    vec4 borderColor;  // premultiplied
    vec4 part;         // the band drawn: x, y, width, height as parts of the drawn area
};
layout(binding = 1) uniform sampler2D backdrop;

void main() {
    vec2 unit = part.xy + qt_TexCoord0 * part.zw;
    vec2 pixel = vec2(0.0, hiddenTop) + unit * vec2(size.x, size.y - hiddenTop);
    vec2 fromEdge = abs(pixel - 0.5 * size) - 0.5 * size;
    float d = max(fromEdge.x, fromEdge.y);
    float onBorder = clamp(d + borderWidth + 0.5, 0.0, 1.0) * step(0.001, borderWidth);

    vec3 color = texture(backdrop, backdropRect.xy + unit * backdropRect.zw).rgb;
    color = color * (1.0 - fillColor.a) + fillColor.rgb;
    color = color * (1.0 - borderColor.a * onBorder) + borderColor.rgb * onBorder;
    fragColor = vec4(color, 1.0) * qt_Opacity;
}
