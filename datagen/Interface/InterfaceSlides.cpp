// The slide-show series: the main menu's slides and the help and credits pages.
#include "datagen/Interface/InterfaceArt.h"
#include "datagen/Interface/InterfaceArtTools.h"

#include "datagen/Fonts/GenFont.h"
#include "datagen/Interface/InfoIconArt.h"
#include "engine/Dirs.h"
#include "game/RubeRules.h"

#include <cstdio>

// ---- slide-show series ----

namespace {
constexpr const char* kPageFace = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
constexpr int kPageHeadingPoints = 24, kPageTextPoints = 15;
constexpr int kPageMargin = 24;
constexpr uint32_t kPageHeadingColour = 0xFFFFE080u;

// Makes the folder part of path first, then writes the bytes. Either step failing gives false with
// "cannot write <path>", so SlideWriteAll stops at the first file it cannot write. DirCreatePath
// counts as success only when it returns exactly 1.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    // Keeps everything up to and including the last '/': "Menu/Help/ZobHelp00.dds" gives
    // "Menu/Help/". With no '/', npos + 1 wraps to 0 and dir is empty.
    const std::string dir = path.substr(0, path.find_last_of('/') + 1);
    if (DirCreatePath(dir.c_str()) != 1 || !GenWriteFile(path, bytes)) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

// A legend's rows: two columns of four under the heading.
constexpr uint32_t kLegendTop = 64, kLegendPitch = 80, kLegendRows = 4, kLegendGap = 12;
// Each of the two columns gets half of the text width left after one margin; SlideIconAt puts
// column 1 exactly this far right of column 0.
constexpr uint32_t kLegendColumn = (kSlideTextWidth - kPageMargin) / 2;

// The wants in the order of a patron's needs, each beside its picture.
constexpr int32_t kWantIcons[] = {RUBE_ICON_EAT,   RUBE_ICON_DRINK, RUBE_ICON_RIDE,
                                  RUBE_ICON_GAME,  RUBE_ICON_REST,  RUBE_ICON_TRASH,
                                  RUBE_ICON_POTTY, RUBE_ICON_TICKET};

// How to play, in the words and keys of the road through the menus.
const SlidePage kHelpPages[5] = {
    {"Starting a carnival",
     {"Sandbox starts you with $10,000 and lets you go on building when it runs out (what "
      "was not paid for is no profit); Career starts a career with a name and a difficulty.",
      "Choose a venue and Next; a locked venue shows the rank that opens it.",
      "Set the ticket price, the advertising (bills, newspaper, radio, TV) and the free "
      "tickets, then Start. Enter (or OK) closes the venue's welcome.",
      "Start, left of the HUD, opens the gates: patrons arrive and the clock runs. 1/2, 1X, 2X "
      "and 8X Time set its speed.",
      "An hourly report stops the game every game hour until you turn it off there.",
      "At closing time: Run Another Day, Save and Exit, or Exit Without Saving."}},
    {"Building and running",
     {"Equipment opens the catalogue: Food, Games, Rides and Utility. Select a row and OK.",
      "Move over the ground and click to place it; its deposit is paid. Space turns it a "
      "quarter turn first, Escape drops it.",
      "Click an attraction, an employee or a patron to see its panel. An attraction's opens or "
      "closes it, asks for repair, sets its ticket price, rides along (Ride) or removes it for "
      "its value (Delete); an employee's fires the employee at a day's severance pay.",
      "Reports shows the business reports. Menu (or Escape) opens the pause menu: Save Layout, "
      "Options, Help and Exit.",
      "Hire carnies under Reports, then Employees, then Hire: they repair rides and sweep up "
      "litter, at $8.00 an hour each."}},
    {"Keys",
     {"Enter presses the control in focus; at the end of a typed name, OK.",
      "Escape goes back; in the HUD it closes a panel, else opens the pause menu.",
      "The arrow keys move the focus; in a list Up and Down move the row.",
      "Space turns the attraction being placed.",
      "W, A, S, D or the mouse at a window edge move the camera; Q and E turn it; R and F or "
      "the wheel zoom.",
      "Drag with the right button to move the camera, with the middle button (or both) to turn "
      "and tilt it."}},
    {"Careers, ranks and signs",
     {"A career's goal is to grow its cash day by day. The cash a day ends with sets your rank: "
      "Novice, then Commander at $15,000, Magnate at $50,000 and Vantor at $100,000.",
      "A locked venue or catalogue row names the rank that opens it; it opens when a day ends "
      "with your cash above that mark. Not enough money: your cash does not cover the deposit.",
      "The icon over a patron shows what it wants most (the next page shows each one); after a "
      "visit a face rates it, grin to frown.",
      "The HUD's power bar is the supply against what the attractions draw: full while there "
      "is enough; when it falls, add a generator."}},
    {"Icons over patrons",
     {"Food: hungry, it looks for a food stand.",
      "A drink: thirsty, it looks for a soda stand or a fountain.", "A ride: it wants a ride.",
      "A game: it wants to play a game.", "A rest: tired, it looks for a bench or a shade tent.",
      "A trash can: it carries litter to throw away.",
      "A restroom: it needs restrooms or portable toilets.",
      "Tickets: it needs a ticket booth or a ticket kiosk."},
     kWantIcons},
};

// The project and the free software and fonts it is built on, with their licences.
const SlidePage kCreditsPages[3] = {
    {"Fairlark",
     {"A carnival-management game and its own engine, for Linux.",
      "Made by the Fairlark developers.",
      "Every picture, model, sound and font in the game is made by the game's own tools when it "
      "is built, from the free libraries and fonts on the next pages."}},
    {"Built with free software",
     {"SDL2: zlib licence", "OpenAL Soft: GNU LGPL", "Lua: MIT licence",
      "ODE, the Open Dynamics Engine: BSD licence", "libvorbis and libogg: BSD licence",
      "TinyXML: zlib licence", "Dear ImGui: MIT licence", "FreeType: FreeType licence"}},
    {"Fonts",
     {"DejaVu fonts: the DejaVu fonts licence (the Bitstream Vera licence)",
      "Thanks to everyone who writes and shares free software."}},
};

// Every character of the page, once, for its fonts.
std::string PageText(const SlidePage& page) {
    // The heading and every paragraph are joined with no separator. A null heading adds nothing
    // and null paragraph slots are skipped; DrawPage passes this string to both font renders.
    std::string text = page.heading ? page.heading : "";
    for (const char* paragraph : page.paragraphs)
        if (paragraph) text += paragraph;
    return text;
}

// A legend's rows: the cell's picture at twice the sheet's size, and beside it the paragraph,
// wrapped to the rest of its column and centred on the picture.
bool DrawLegend(GenImage* img, const SlidePage& page, const GenFont& body, int keepX, int keepY,
                std::string* error) {
    const int lineH = int(body.metrics.cellHeight);
    // Rows stop at the first null paragraph or at kSlideMaxLines. Row i draws page.icons[i], so
    // icons needs an entry for every paragraph: the icons page has eight paragraphs and kWantIcons
    // eight wants.
    for (uint32_t row = 0; row < kSlideMaxLines && page.paragraphs[row]; ++row) {
        uint32_t x = 0, y = 0;
        // Only rows 0 to 7 have a place (two columns of four), so a ninth paragraph fails here
        // rather than drawing off the legend.
        if (!SlideIconAt(row, &x, &y)) {
            *error = "the legend has more rows than the page holds";
            return false;
        }
        // Integer upscale: u / scale maps a drawn texel back to the sheet's cell, so each cell
        // texel fills a scale-by-scale block. With scale 2, u = 4 and u = 5 both read column 2.
        const uint32_t scale = kSlideIconSide / kInfoIconCell;
        for (uint32_t v = 0; v < kSlideIconSide; ++v)
            for (uint32_t u = 0; u < kSlideIconSide; ++u) {
                const uint32_t c =
                    InfoIconArtTexel(page.icons[row], int(u / scale), int(v / scale));
                // Only texels with non-zero alpha are copied, so the icon's clear parts keep the
                // page fill. The keep texel is skipped so the slide's centre stays the plain fill.
                if (c >> 24 && !(int(x + u) == keepX && int(y + v) == keepY))
                    img->Set(x + u, y + v, c);
            }
        // Text starts a gap right of the picture. x1 is the column's right edge less the gap:
        // column 0 has x = kPageMargin, so x1 = kLegendColumn - kLegendGap.
        const int x0 = int(x + kSlideIconSide + kLegendGap);
        const int x1 = int(x - kPageMargin + kLegendColumn) - kLegendGap;
        const std::vector<std::string> lines =
            ArtWrapCaption(body.metrics, page.paragraphs[row], x1 - x0);
        // Centred on the picture, and no taller than its row with the gap below it.
        int top = int(y) + (int(kSlideIconSide) - int(lines.size()) * lineH) / 2;
        // A paragraph that wraps to more lines than kLegendPitch holds would run into the next
        // row, so the page fails instead of overlapping.
        if (int(lines.size()) * lineH > int(kLegendPitch)) {
            *error =
                std::string("the legend's row is taller than its place: ") + page.paragraphs[row];
            return false;
        }
        for (const std::string& line : lines) {
            // Clipped to x0..x1 across and to the whole text box down, with the keep texel left
            // untouched.
            ArtDrawText(img, body, line.c_str(), kArtCaptionColour, x0, top, x0, 0, x1,
                        int(kSlideTextHeight), keepX, keepY);
            top += lineH;
        }
    }
    return true;
}

// The page in the top left kSlideTextWidth x kSlideTextHeight of the slide: its heading, then its
// paragraphs wrapped to the box, a third of a line apart (or its legend); texel (keepX, keepY)
// is left alone.
bool DrawPage(GenImage* img, const SlidePage& page, int keepX, int keepY, std::string* error) {
    GenFont heading, body;
    const std::string text = PageText(page);
    // The heading uses kArtFace at 24 points and the body kPageFace at 15, both built from this
    // page's own characters. A failed render returns false with the error it set.
    if (!ArtRenderFaceFont(kArtFace, text, kPageHeadingPoints, &heading, error) ||
        !ArtRenderFaceFont(kPageFace, text, kPageTextPoints, &body, error))
        return false;
    const int x0 = kPageMargin, x1 = int(kSlideTextWidth) - kPageMargin;
    // The bottom margin is half the side margin, so y1 = kSlideTextHeight - 12; the top starts 12
    // rows down.
    const int y1 = int(kSlideTextHeight) - kPageMargin / 2;
    int top = kPageMargin / 2;
    if (page.heading) {
        ArtDrawText(img, heading, page.heading, kPageHeadingColour, x0, top, x0, 0, x1, y1, keepX,
                    keepY);
        // The heading takes one and a third of its cell height: a 30-row cell moves top down by
        // 40.
        top += int(heading.metrics.cellHeight) * 4 / 3;
    }
    // A legend page draws no ordinary paragraphs. Its rows sit at fixed heights from kLegendTop,
    // whatever top has reached.
    if (page.icons) return DrawLegend(img, page, body, keepX, keepY, error);
    const int lineH = int(body.metrics.cellHeight);
    for (const char* paragraph : page.paragraphs) {
        if (!paragraph) continue;
        for (const std::string& line : ArtWrapCaption(body.metrics, paragraph, x1 - x0)) {
            ArtDrawText(img, body, line.c_str(), kArtCaptionColour, x0, top, x0, 0, x1, y1, keepX,
                        keepY);
            top += lineH;
        }
        // A third of a line between paragraphs: with lineH 18, six extra rows.
        top += lineH / 3;
    }
    // The last paragraph's trailing gap is taken back, so text ending exactly at y1 passes. The
    // text is already drawn, clipped at y1, when this reports how many rows overflowed.
    if (top - lineH / 3 > y1) {
        *error =
            "the page's text runs " + std::to_string(top - lineH / 3 - y1) + " rows below its box";
        return false;
    }
    return true;
}
} // namespace

// count is the number of slides and also how many fills and pages entries SlidePaint reads. Only
// the help and credits series carry pages; the menu slides are plain fills. The table is built
// once, on the first call.
const std::vector<SlideSeries>& SlideTable() {
    // Eleven colours far apart, so that every slide and every halfway mix tells itself apart; the
    // pages are dark under their light text.
    static const std::vector<SlideSeries> s_series = {
        {"Menu/Slides/SlideShow", 1024, 1024, 768, 3, {0xFFB03030u, 0xFF30A050u, 0xFF3050C0u}},
        {"Menu/Help/ZobHelp",
         1024,
         512,
         512,
         5,
         {0xFF2A3C64u, 0xFF4A2A5Au, 0xFF1E4A46u, 0xFF5A4A1Eu, 0xFF2E4A2Au},
         kHelpPages},
        {"Menu/Credits/ZobCredits",
         1024,
         512,
         512,
         3,
         {0xFF5A3220u, 0xFF24465Eu, 0xFF404040u},
         kCreditsPages},
    };
    return s_series;
}

// Rows 0 to 3 fill column 0 top to bottom, and rows 4 to 7 fill column 1. Row 5 gives x = 24 +
// kLegendColumn, y = 64 + 80 = 144.
bool SlideIconAt(uint32_t row, uint32_t* x, uint32_t* y) {
    if (row >= 2 * kLegendRows) return false;
    *x = kPageMargin + row / kLegendRows * kLegendColumn;
    *y = kLegendTop + row % kLegendRows * kLegendPitch;
    return true;
}

// index % 100 with %02u always gives two digits: base "Menu/Help/ZobHelp" with index 3 becomes
// "Menu/Help/ZobHelp03.dds".
std::string SlideFile(const SlideSeries& series, uint32_t index) {
    char number[16];
    std::snprintf(number, sizeof number, "%02u.dds", index % 100u);
    return std::string(series.base) + number;
}

// Heading and paragraphs joined with " / ". A page without a heading starts with its first
// paragraph. Series without pages, and indexes past count, give "".
std::string SlideWords(const SlideSeries& series, uint32_t index) {
    if (!series.pages || index >= series.count) return "";
    const SlidePage& page = series.pages[index];
    std::string words = page.heading ? page.heading : "";
    for (const char* paragraph : page.paragraphs)
        if (paragraph) words += std::string(words.empty() ? "" : " / ") + paragraph;
    return words;
}

bool SlidePaint(const SlideSeries& series, uint32_t index, GenImage* out, std::string* error) {
    // Rejects an index out of range, a series longer than kSlideMaxPerSeries, and a picture taller
    // than the texture. For text pages it also rejects a picture area too small to hold the text
    // box.
    if (index >= series.count || series.count > kSlideMaxPerSeries ||
        series.pictureHeight > series.height ||
        (series.pages &&
         (series.width < kSlideTextWidth || series.pictureHeight < kSlideTextHeight))) {
        *error = "no such slide";
        return false;
    }
    *out = GenImage(series.width, series.height);
    // Rows from pictureHeight down are opaque black. The slide show's 1024 x 1024 textures with
    // pictureHeight 768 get rows 768 to 1023 black; the 512-row help and credits pages are all
    // fill.
    for (uint32_t y = 0; y < series.height; ++y)
        for (uint32_t x = 0; x < series.width; ++x)
            out->Set(x, y, y < series.pictureHeight ? series.fills[index] : 0xFF000000u);
    // The centre of the picture stays the plain fill, where the screens tell slides apart.
    return !series.pages || DrawPage(out, series.pages[index], int(series.width / 2),
                                     int(series.pictureHeight / 2), error);
}

// Paints and writes every slide of every series in table order, stopping at the first failure.
// Paint errors get the file name in front, as in "Menu/Help/ZobHelp04.dds: no such slide"; write
// errors already name the full path.
bool SlideWriteAll(const std::vector<SlideSeries>& table, const std::string& dataFolder,
                   std::string* error) {
    for (const SlideSeries& series : table)
        for (uint32_t i = 0; i < series.count; ++i) {
            GenImage img;
            if (!SlidePaint(series, i, &img, error)) {
                *error = SlideFile(series, i) + ": " + *error;
                return false;
            }
            // One level: the screens draw slides at their own size.
            if (!WriteBytes(dataFolder + SlideFile(series, i),
                            GenDdsBytes(GenDds::Argb32, GenChain{img}), error))
                return false;
        }
    return true;
}
