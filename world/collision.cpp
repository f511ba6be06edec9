// Collision resolution: one push per rectangle, in slot order, no second pass.
#include "world/collision.h"

#include <cmath>

#include "records/shared_records.h"
#include "world/level_map.h"

namespace
{

constexpr double half = 0.5;

// Pushes the centre away from the rectangle's nearest corner, to distance r.
void pushFromCorner(float left, float right, float top, float bottom, float r)
{
    PlayerBody &p = playerBody;
    // Strict tests: a centre exactly on x = right measures from the left corner.
    float cx = p.x > right ? right : left;
    float cy = p.y > bottom ? bottom : top;
    float dx = static_cast<float>(static_cast<double>(p.x) - cx);
    float dy = static_cast<float>(static_cast<double>(p.y) - cy);
    float sum = static_cast<float>(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    float d = static_cast<float>(std::sqrt(static_cast<double>(sum)));

    // A centre exactly on the corner has no direction to be pushed along: leave it.
    if (!(d < r) || d == 0)
        return;

    float ux = static_cast<float>((static_cast<double>(p.x) - cx) / d);
    float uy = static_cast<float>((static_cast<double>(p.y) - cy) / d);

    p.x = static_cast<float>(cx + static_cast<double>(r) * ux);
    p.y = static_cast<float>(cy + static_cast<double>(r) * uy);
}

} // namespace

void resolveCollisions(float radius)
{
    PlayerBody &p = playerBody;
    double r = radius;
    int count = levelGeometry.count;

    for (int i = 0; i < count; i++)
    {
        const LevelRect &rect = *levelGeometry.rects[i];
        float left = rect.x;
        float right = static_cast<float>(static_cast<double>(rect.x) + rect.w);
        float top = rect.y;
        float bottom = static_cast<float>(static_cast<double>(rect.y) + rect.h);
        double x = p.x;
        double y = p.y;

        if (!(left < x + r && right > x - r && top < y + r && bottom > y - r))
            continue;

        bool withinColumns = left < x && x < right;
        bool withinRows = top < y && y < bottom;

        if (withinColumns && withinRows)
            continue;
        if (withinColumns)
        {
            double middle = top + (static_cast<double>(bottom) - top) * half;
            p.y = static_cast<float>(y < middle ? top - r : bottom + r);
        }
        else if (withinRows)
        {
            double middle = left + (static_cast<double>(right) - left) * half;
            p.x = static_cast<float>(x < middle ? left - r : right + r);
        }
        else
        {
            pushFromCorner(left, right, top, bottom, radius);
        }
    }
}
