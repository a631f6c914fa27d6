#pragma once

// How the pencil meets the page at a stylus point, made from the sample by
// PencilEngine::contactOf: the device's pressure (0 to 1, or none) and, for
// a pencil tilted past 45 degrees, the side of the lead laid along the tilt.
struct PencilContact {
    float pressure = -1.0f; // below 0: the device reports none
    // The side of the lead: how far the pencil leans past 45 degrees (0
    // upright enough to draw with the point, up to 1 lying flat) and the
    // direction on the page it leans to (a unit vector).
    float lean = 0.0f;
    float alongX = 0.0f;
    float alongY = 0.0f;
    bool side() const { return lean > 0.0f; }
};
