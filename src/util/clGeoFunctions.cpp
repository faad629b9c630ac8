/*
 * Plain arithmetic on points and shapes, with no state kept between calls. The triangle test is
 * built on mOrientation, which reduces a cross product to its sign.
 */
#include "util/clGeoFunctions.h"

#include <cmath>

namespace {
constexpr float cDEG_TO_RAD = 0.017453292f;
}

void clGeoFunctions::mRotate(float RotAng, float x, float y, float& Nx, float& Ny) {
    const float r = RotAng * cDEG_TO_RAD;
    const float c = std::cos(r);
    const float s = std::sin(r);
    // The inputs are copies, so a caller may pass the same variables as x, y and Nx, Ny.
    Nx = c * x - s * y;
    Ny = c * y + s * x;
}

void clGeoFunctions::mRotate(float RotAng, float x, float y, float ox, float oy, float& Nx, float& Ny) {
    const float r = RotAng * cDEG_TO_RAD;
    const float c = std::cos(r);
    const float s = std::sin(r);
    const float dx = x - ox;
    const float dy = y - oy;
    // Rotates the offset from the pivot, then moves it back: (2, 1) turned 90 degrees about (1, 1)
    // has offset (1, 0), which becomes (0, 1) and gives (1, 2).
    Nx = c * dx - s * dy + ox;
    Ny = s * dx + c * dy + oy;
}

bool clGeoFunctions::mPointInRect(const glm::vec2& aPoint, const tj::Rect& aRect) {
    return aPoint.x > aRect.x && aPoint.x < aRect.x + aRect.width && aPoint.y > aRect.y &&
           aPoint.y < aRect.y + aRect.height;
}

bool clGeoFunctions::mPointInRect(float aPx, float aPy, float aX, float aY, float aWidth, float aHeight) {
    return aPy > aY && aPx > aX && aPx < aX + aWidth && aPy < aY + aHeight;
}

bool clGeoFunctions::mPointInCircle(float pX, float pY, float cX, float cY, float cR) {
    const float dx = cX - pX;
    const float dy = cY - pY;
    // Comparing squares avoids a square root.
    return dx * dx + dy * dy <= cR * cR;
}

int clGeoFunctions::mOrientation(float x1, float y1, float x2, float y2, float Px, float Py) {
    const float cross = (x2 - x1) * (Py - y1) - (y2 - y1) * (Px - x1);
    return cross > 0.0f ? 1 : (cross < 0.0f ? -1 : 0);
}

bool clGeoFunctions::mPointInTriangle(float Px, float Py, float x1, float y1, float x2, float y2, float x3,
                                      float y3) {
    const int s1 = mOrientation(x1, y1, x2, y2, Px, Py);
    const int s2 = mOrientation(x2, y2, x3, y3, Px, Py);
    const int s3 = mOrientation(x3, y3, x1, y1, Px, Py);
    // Outside only when P is strictly left of one edge and strictly right of
    // another; zeros (on an edge's line) never decide.
    const bool left = s1 > 0 || s2 > 0 || s3 > 0;
    // For the triangle (0,0), (4,0), (0,4), the point (1,1) gives signs 1, 1, 1 and is inside;
    // (5,1) gives 1, -1, 1 and is outside.
    const bool right = s1 < 0 || s2 < 0 || s3 < 0;
    return !(left && right);
}
