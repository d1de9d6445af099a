#version 440
// The arc of a busy indicator's ring, with soft edges one pixel wide. `phase` runs from 0 to 4: in
// each unit the arc grows at its head, then shrinks from its tail while the tail catches up. Each
// unit moves the arc on by three quarters of a turn, so that four of them end where they began.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float size;       // the item's width and height in pixels
    float thickness;  // the ring's width in pixels
    float phase;
    vec4 color;       // straight alpha
};

const float PI = 3.14159265;
const float SHORTEST = 0.05;  // in turns
const float LONGEST = 0.75;

float easeInOutCubic(float t) {
    return t < 0.5 ? 4.0 * t * t * t : 1.0 - 0.5 * pow(2.0 - 2.0 * t, 3.0);
}

void main() {
    float unit = floor(phase);
    float t = phase - unit;
    float grown = easeInOutCubic(min(1.0, 2.0 * t));
    float caughtUp = easeInOutCubic(max(0.0, 2.0 * t - 1.0));
    float sweep = mix(SHORTEST, LONGEST, grown - caughtUp);
    float start = 0.75 * (unit + caughtUp);

    vec2 p = (qt_TexCoord0 - 0.5) * size;
    float outer = 0.5 * size;
    float middle = outer - 0.5 * thickness;
    float r = length(p);
    float across = clamp(0.5 * thickness + 0.5 - abs(r - middle), 0.0, 1.0);
    // The angle clockwise from the top, in turns, measured from the arc's start.
    float turn = fract(atan(p.x, -p.y) / (2.0 * PI) - start);
    // Distance in pixels to the nearer end of the arc, negative outside it.
    float ends = turn < sweep ? min(turn, sweep - turn) : -min(turn - sweep, 1.0 - turn);
    float along = ends * 2.0 * PI * middle;
    float alpha = color.a * across * clamp(along + 0.5, 0.0, 1.0) * qt_Opacity;
    fragColor = vec4(color.rgb * alpha, alpha);
}
