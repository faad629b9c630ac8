#pragma once
// Two-dimensional geometry for touch areas and small layouts: rotation about
// a point, point in rectangle, circle or triangle, and which side of a line
// a point lies. Angles in degrees.

#include <glm/glm.hpp>

#include "platform/Camera.h"

class clGeoFunctions {
public:
    clGeoFunctions() = delete;

    // Counter-clockwise by RotAng about the origin.
    static void mRotate(float RotAng, float x, float y, float& Nx, float& Ny);
    // Counter-clockwise by RotAng about (ox, oy).
    static void mRotate(float RotAng, float x, float y, float ox, float oy, float& Nx, float& Ny);

    // Strictly inside: the border is outside.
    static bool mPointInRect(const glm::vec2& aPoint, const tj::Rect& aRect);
    static bool mPointInRect(float aPx, float aPy, float aX, float aY, float aWidth, float aHeight);
    // The circle line counts as inside.
    static bool mPointInCircle(float pX, float pY, float cX, float cY, float cR);
    // 1 when P is left of the directed line 1 -> 2, -1 when right, 0 on it.
    static int mOrientation(float x1, float y1, float x2, float y2, float Px, float Py);
    // Edges and corners count as inside, for either winding.
    static bool mPointInTriangle(float Px, float Py, float x1, float y1, float x2, float y2, float x3, float y3);
};
