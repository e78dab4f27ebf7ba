// Inside tests for the shapes creatures are built of, on pixel-centre
// coordinates with y growing downwards.
#pragma once

struct Point2 {
    float x;
    float y;
};

bool InEllipse(float px, float py, float cx, float cy, float rx, float ry);
// An ellipse turned by angle radians (clockwise on screen).
bool InTurnedEllipse(float px, float py, float cx, float cy, float rx, float ry, float angle);
bool InPolygon(float px, float py, const Point2* points, int count);
float DistanceToSegment(float px, float py, Point2 a, Point2 b, float* along);

// A stroke of changing thickness along a polyline, as a chain of capsules.
constexpr int kMaxStrokePoints = 64;
struct Stroke {
    Point2 points[kMaxStrokePoints];
    float radius[kMaxStrokePoints];
    int count;
    float left, top, right, bottom; // bounds of every capsule, for a quick miss

    void Clear() { count = 0; }
    void Add(float x, float y, float r);
    bool Contains(float px, float py) const;
};
