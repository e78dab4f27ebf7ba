/*
 * Answers whether a point lies inside a shape, and how far it is from a line segment. The free
 * functions work from their arguments alone, while a Stroke collects circles through Add and joins
 * neighbours into capsules. Contains tries the stroke's bounds first and then measures each
 * capsule with DistanceToSegment. A new Stroke needs Clear before its first Add, since count has
 * no starting value.
 */
#include "assets/pictures/geometry.h"

#include <cmath>

bool InEllipse(float px, float py, float cx, float cy, float rx, float ry) {
    float u = (px - cx) / rx;
    float v = (py - cy) / ry;
    return u * u + v * v <= 1.0f;
}

bool InTurnedEllipse(float px, float py, float cx, float cy, float rx, float ry, float angle) {
    float c = std::cos(angle);
    float s = std::sin(angle);
    float dx = px - cx;
    float dy = py - cy;
    // Turns the offset back by the angle, so the upright ellipse test applies.
    float u = (dx * c + dy * s) / rx;
    float v = (-dx * s + dy * c) / ry;
    return u * u + v * v <= 1.0f;
}

bool InPolygon(float px, float py, const Point2* points, int count) {
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        Point2 a = points[i];
        Point2 b = points[j];
        // Counts the edges to the right of the point; an odd number means inside. Treating y equal
        // to py as one side counts a shared corner once and skips level edges, which would divide
        // by zero below.
        if ((a.y > py) != (b.y > py)) {
            float crossX = a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y);
            if (px < crossX) {
                inside = !inside;
            }
        }
    }
    return inside;
}

float DistanceToSegment(float px, float py, Point2 a, Point2 b, float* along) {
    float ex = b.x - a.x;
    float ey = b.y - a.y;
    float lengthSquared = ex * ex + ey * ey;
    float t = 0.0f;
    // Equal ends leave t at 0, giving the distance to a; Contains uses this for a single circle.
    if (lengthSquared > 0.0f) {
        t = ((px - a.x) * ex + (py - a.y) * ey) / lengthSquared;
        t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    }
    if (along != nullptr) {
        *along = t;
    }
    float qx = a.x + ex * t - px;
    float qy = a.y + ey * t - py;
    return std::sqrt(qx * qx + qy * qy);
}

void Stroke::Add(float x, float y, float r) {
    // Points past kMaxStrokePoints are dropped. The first point sets all four bounds, so Clear
    // need not reset them.
    if (count < kMaxStrokePoints) {
        if (count == 0 || x - r < left) {
            left = x - r;
        }
        if (count == 0 || x + r > right) {
            right = x + r;
        }
        if (count == 0 || y - r < top) {
            top = y - r;
        }
        if (count == 0 || y + r > bottom) {
            bottom = y + r;
        }
        points[count] = Point2{x, y};
        radius[count] = r;
        ++count;
    }
}

bool Stroke::Contains(float px, float py) const {
    if (count == 0 || px < left || px > right || py < top || py > bottom) {
        return false;
    }
    if (count == 1) {
        return DistanceToSegment(px, py, points[0], points[0], nullptr) <= radius[0];
    }
    for (int i = 0; i + 1 < count; ++i) {
        float t = 0.0f;
        float d = DistanceToSegment(px, py, points[i], points[i + 1], &t);
        // The radius changes evenly along the segment: from 4 to 2, halfway gives 3.
        if (d <= radius[i] + (radius[i + 1] - radius[i]) * t) {
            return true;
        }
    }
    return false;
}
