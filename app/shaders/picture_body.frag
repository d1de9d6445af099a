#version 440
// The body of a picture drawn by picture.frag: the band between its rounded top and bottom, drawn
// without blending. Only the texture is read; the side edges are drawn whole.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 crop;         // the part of the texture shown: x, y, width, height in texture coordinates
    vec4 part;         // the band drawn: x, y, width, height in the picture's unit coordinates
};
layout(binding = 1) uniform sampler2D source;

void main() {
    vec2 unit = part.xy + qt_TexCoord0 * part.zw;
    fragColor = texture(source, crop.xy + unit * crop.zw) * qt_Opacity;
}
