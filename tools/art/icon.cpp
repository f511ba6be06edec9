// The icon follows the game's own drawing of the player: a black square of
// radius 30 under a grey one of radius 24, both standing on a corner.
#include "icon.h"

#include <cstdio>

#include "palette.h"

namespace
{

constexpr float outerRadius = 30.0f;   // the game's rim polygon, pixels
constexpr float innerRadius = 24.0f;   // the game's body polygon, pixels
constexpr float fillShare = 0.48f;     // outer radius as a share of the icon size
constexpr float svgSize = 256.0f;      // units
constexpr float quarterTurn = 1.5707963f; // radians

float outerFor(float size)
{
    return size * fillShare;
}

// Corners of a square standing on a corner, as an SVG points list.
std::string diamondPoints(float centre, float radius)
{
    char text[128];

    snprintf(text, sizeof text, "%.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f", centre, centre - radius,
             centre + radius, centre, centre, centre + radius, centre - radius, centre);
    return text;
}

} // namespace

Canvas makeIcon(int size)
{
    Canvas icon = makeCanvas(size, size, withAlpha(playerRim(), 0.0f));
    float centre = size * 0.5f;
    float outer = outerFor(static_cast<float>(size));

    fillShape(icon, regularPolygon({centre, centre}, outer, 4, -quarterTurn), playerRim());
    fillShape(icon, regularPolygon({centre, centre}, outer * innerRadius / outerRadius, 4, -quarterTurn),
              playerGrey());
    return icon;
}

std::string iconSvg()
{
    float centre = svgSize * 0.5f;
    float outer = outerFor(svgSize);
    std::string svg;

    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    svg += "  <title>Zorvo</title>\n";
    svg += "  <polygon fill=\"#000000\" points=\"" + diamondPoints(centre, outer) + "\"/>\n";
    svg += "  <polygon fill=\"#afafaf\" points=\"" +
           diamondPoints(centre, outer * innerRadius / outerRadius) + "\"/>\n";
    svg += "</svg>\n";
    return svg;
}
