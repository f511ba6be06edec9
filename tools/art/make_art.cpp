// Writes the overlay kit into Media/Pavilux/ and the icons into data/icons/
// of the source tree given as the first argument. The second argument, if
// any, overrides the monospaced TrueType font the glyphs are drawn from.
#include <cstdio>
#include <string>

#include "bar_image.h"
#include "button_sheet.h"
#include "font_sheet.h"
#include "icon.h"
#include "png_file.h"
#include "pointer_sheet.h"

namespace
{

// Renders each picture in memory and passes it to writePng or writeText, while report prints the
// path of a failed write and hands the result back for main to fold into its exit status. A font
// or button sheet that cannot be made ends the run at once, but a failed write does not stop the
// files after it. The output folders must already exist, because fopen creates only files.
constexpr int iconSizes[] = {48, 128, 256}; // pixels

bool report(bool ok, const std::string &what)
{
    if (!ok)
        fprintf(stderr, "zorvo_art: cannot write %s\n", what.c_str());
    return ok;
}

bool writeText(const std::string &path, const std::string &text)
{
    FILE *file = fopen(path.c_str(), "wb");

    if (!file)
        return false;
    bool ok = fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes
    // buffered bytes, so a full disk may only show up here.
    return fclose(file) == 0 && ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: zorvo_art SOURCE_DIR [FONT.ttf]\n");
        return 2;
    }
    std::string root = argv[1];
    std::string fontPath = argc > 2 ? argv[2] : ZORVO_ART_FONT;
    std::string kit = root + "/Media/Pavilux/";
    std::string icons = root + "/data/icons/";
    bool ok = true;

    Canvas font;
    if (!makeFontSheet(fontPath, font))
    {
        fprintf(stderr, "zorvo_art: cannot read the font %s\n", fontPath.c_str());
        return 1;
    }
    // The &= evaluates its right side even when ok is already false, so one failed write cannot
    // skip the later ones.
    ok &= report(writePng(kit + "Font.png", font, true), kit + "Font.png");

    Canvas buttons;
    if (!makeButtonSheet(buttons))
    {
        fprintf(stderr, "zorvo_art: the button pieces do not rebuild the button\n");
        return 1;
    }
    ok &= report(writePng(kit + "Button.png", buttons, true), kit + "Button.png");
    ok &= report(writePng(kit + "TopBottomBorder.png", makeBarImage(), false),
                 kit + "TopBottomBorder.png");
    ok &= report(writePng(kit + "Cursor.png", makePointerSheet(), true), kit + "Cursor.png");

    for (int size : iconSizes)
    {
        std::string path = icons + "zorvo-" + std::to_string(size) + ".png";
        ok &= report(writePng(path, makeIcon(size), true), path);
    }
    ok &= report(writeText(icons + "zorvo.svg", iconSvg()), icons + "zorvo.svg");
    return ok ? 0 : 1;
}
