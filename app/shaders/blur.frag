#version 440
// One pass of a separable Gaussian blur: the weighted mean of the texels within `radius` along
// `texelStep`. Two passes, across then down, give the two-dimensional blur. Weights come from the
// deviation here, so one compiled shader serves every deviation.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texelStep;  // one texel of the source along this pass, in texture coordinates
    float deviation; // in texels
    float radius;    // in texels, at most 32
};
layout(binding = 1) uniform sampler2D source;

void main() {
    float falloff = -0.5 / (deviation * deviation);
    vec4 sum = texture(source, qt_TexCoord0);
    float total = 1.0;
    for (int i = 1; i <= 32; ++i) {
        float offset = float(i);
        if (offset > radius)
            break;
        float weight = exp(offset * offset * falloff);
        sum += weight * (texture(source, qt_TexCoord0 + offset * texelStep)
                         + texture(source, qt_TexCoord0 - offset * texelStep));
        total += 2.0 * weight;
    }
    fragColor = sum / total * qt_Opacity;
}
