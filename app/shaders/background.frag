#version 440
// The sign-in screen's background in one pass: the picture scaled to cover the screen (centred
// across, top aligned), darkened by the sign-in gradient and, on wide windows, the radial shade.
// Drawn as separate layers, the gradient and the shade were each another blended pass over every
// pixel of the window, every frame. The other screens' flat overlay is background_flat.frag.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 crop;            // the part of the picture shown, in texture coordinates
    vec2 size;            // the screen's size in pixels
    float radialShade;    // 1: the sign-in screen's radial shade on top of its gradient
    vec2 radialCenter;    // in pixels
    float radialRadius;   // in pixels
};
layout(binding = 1) uniform sampler2D source;

// The sign-in gradient's black, top to bottom: 18% down to a fifth of the height, 12% at seven
// tenths, 55% at the bottom, linear in between.
float signInShade(float y) {
    if (y < 0.2)
        return 0.18;
    if (y < 0.7)
        return mix(0.18, 0.12, (y - 0.2) / 0.5);
    return mix(0.12, 0.55, (y - 0.7) / 0.3);
}

void main() {
    vec3 color = texture(source, crop.xy + qt_TexCoord0 * crop.zw).rgb;
    color *= 1.0 - signInShade(qt_TexCoord0.y);
    if (radialShade > 0.5) {
        // Black at 40% in the centre, fading to nothing at the radius.
        float t = clamp(length(qt_TexCoord0 * size - radialCenter) / radialRadius, 0.0, 1.0);
        color *= 1.0 - 0.4 * (1.0 - t);
    }
    fragColor = vec4(color, 1.0) * qt_Opacity;
}
