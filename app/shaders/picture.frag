#version 440
// A picture scaled to cover its item (centred, the overflow cropped), clipped to a rectangle whose
// top and bottom corners may be rounded differently.
// Drawn straight from the picture's texture: no layer, no offscreen buffer per picture. The item
// may draw one horizontal band of the picture (`part`, in the picture's unit coordinates): this
// shader draws the rounded top and bottom, blended; picture_body.frag the body between them.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 crop;         // the part of the texture shown: x, y, width, height in texture coordinates
    vec2 size;         // the item's size in pixels
    float topRadius;
    float bottomRadius;
    vec4 part;         // the band drawn: x, y, width, height in the picture's unit coordinates
};
layout(binding = 1) uniform sampler2D source;

float roundedBoxDistance(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}

void main() {
    vec2 unit = part.xy + qt_TexCoord0 * part.zw;
    vec4 colour = texture(source, crop.xy + unit * crop.zw);
    vec2 pixel = unit * size;
    vec2 centred = pixel - 0.5 * size;
    float r = min(centred.y < 0.0 ? topRadius : bottomRadius, 0.5 * min(size.x, size.y));
    float d = roundedBoxDistance(centred, 0.5 * size, r);
    float inside = clamp(0.5 - d, 0.0, 1.0);

    fragColor = colour * inside * qt_Opacity;
}
