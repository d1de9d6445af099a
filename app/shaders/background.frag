#version 440
// A screen's background in one pass: the picture scaled to cover the screen (centred across, top
// aligned), darkened by the screen's overlay. Drawn as separate layers, the overlay's gradient and
// radial shade were each another blended pass over every pixel of the window, every frame.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 crop;            // the part of the picture shown, in texture coordinates
    vec2 size;            // the screen's size in pixels
    float signIn;         // 0: flat black at 58%; 1: the sign-in gradient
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
    float shade = signIn > 0.5 ? signInShade(qt_TexCoord0.y) : 0.58;
    color *= 1.0 - shade;
    if (radialShade > 0.5) {
        // Black at 40% in the centre, fading to nothing at the radius.
        float t = clamp(length(qt_TexCoord0 * size - radialCenter) / radialRadius, 0.0, 1.0);
        color *= 1.0 - 0.4 * (1.0 - t);
    }
    fragColor = vec4(color, 1.0) * qt_Opacity;
}
