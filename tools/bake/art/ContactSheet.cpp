// The contact sheet: every sprite, every skeleton in its setup pose, the balls under the preview palette and
// the backdrops under sample text. Everything is read back from the written atlases and skeleton files, so
// the sheet also proves that the files agree with each other.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/bake/art/Bakers.h"
#include "tools/bake/art/Draw.h"
#include "tools/bake/art/SkeletonPainter.h"
#include "tools/bake/art/Style.h"

namespace qv::bake {

namespace fs = std::filesystem;

namespace {

constexpr int SHEET_W = 2048;
constexpr int MARGIN = 24;

/// One sprite as found in a written atlas.
struct Entry {
    std::string Path;
    // The stem of the atlas's JSON file name; SpriteSection groups by it and uses it to leave out
    // the backdrops.
    std::string Atlas;
    cairo_surface_t* Image = nullptr;  // owned by the sheet's atlas list
    int X = 0, Y = 0, W = 0, H = 0;
    double Ppu = 100;
};

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

// The atlas picture put together from its strips, top to bottom.
cairo_surface_t* ReadStrips(const fs::path& atlasDir, const Json& doc) {
    const int w = doc.at("width"), h = doc.at("height");
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(image);
    // Copies each strip's pixels, alpha included, in place of what is there instead of blending
    // them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    int y = 0;
    for (const Json& strip : doc.at("strips")) {
        const fs::path png = atlasDir / strip.at("image").get<std::string>();
        // A failed read still returns a surface object that carries an error status, so it is
        // checked by status and destroyed either way.
        cairo_surface_t* part = cairo_image_surface_create_from_png(png.c_str());
        const bool ok = cairo_surface_status(part) == CAIRO_STATUS_SUCCESS &&
                        cairo_image_surface_get_width(part) == w &&
                        cairo_image_surface_get_height(part) == strip.at("h").get<int>();
        if (ok) {
            cairo_set_source_surface(cr, part, 0, y);
            cairo_paint(cr);
        }
        cairo_surface_destroy(part);
        if (!ok) {
            cairo_destroy(cr);
            cairo_surface_destroy(image);
            throw std::runtime_error("contact sheet: cannot read " + png.string());
        }
        y += strip.at("h").get<int>();
    }
    cairo_destroy(cr);
    // The strips must add up to the full height: heights of 1024, 1024 and 512 are drawn at y = 0,
    // 1024 and 2048 and need a "height" of 2560.
    if (y != h) {
        cairo_surface_destroy(image);
        throw std::runtime_error("contact sheet: the strips of " + atlasDir.string() + " do not make " +
                                 std::to_string(h) + " rows");
    }
    return image;
}

// Holds the rebuilt atlas pictures and an index of their sprites. Entries borrow their Image from
// _images, so they are valid only as long as the Library lives.
class Library {
public:
    explicit Library(const fs::path& atlasDir) {
        std::vector<fs::path> files;
        for (const auto& f : fs::directory_iterator(atlasDir)) {
            if (f.path().extension() == ".json") files.push_back(f.path());
        }
        // Directory order is unspecified; sorting keeps the sheet's order the same from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            Json doc = Json::parse(in);
            cairo_surface_t* image = ReadStrips(atlasDir, doc);
            // Ownership passes to the list before the sprites are checked, so a throw below still
            // frees the picture.
            _images.emplace_back(image);
            const int iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
            for (const Json& s : doc.at("sprites")) {
                Entry e{s.at("path"), file.stem().string(), image, s.at("x"), s.at("y"), s.at("w"),
                        s.at("h"),    s.value("ppu", 100.0)};
                // A sprite rectangle must lie wholly inside the rebuilt picture, or later drawing
                // would read beyond it.
                if (e.X < 0 || e.Y < 0 || e.X + e.W > iw || e.Y + e.H > ih) {
                    throw std::runtime_error("contact sheet: sprite " + e.Path +
                                             " lies outside the picture of " + file.string());
                }
                // Keys are lowercased here and in Find, so lookups ignore case while Path keeps
                // its written spelling for the labels.
                _byPath[Lower(e.Path)] = e;
                _order.push_back(Lower(e.Path));
            }
        }
    }
    // Returns null for an unknown path, for callers that can do without the sprite; Get throws
    // instead.
    const Entry* Find(const std::string& path) const {
        auto it = _byPath.find(Lower(path));
        return it == _byPath.end() ? nullptr : &it->second;
    }
    const Entry& Get(const std::string& path) const {
        const Entry* e = Find(path);
        if (!e) throw std::runtime_error("contact sheet: sprite missing from the atlases: " + path);
        return *e;
    }
    // Lists sprites in reading order, atlas after atlas, which SpriteSection relies on for its
    // headings. The pointers stay good because the map isn't changed after construction.
    std::vector<const Entry*> All() const {
        std::vector<const Entry*> out;
        for (const std::string& k : _order) out.push_back(&_byPath.at(k));
        return out;
    }

private:
    std::vector<std::unique_ptr<cairo_surface_t, SurfaceDeleter>> _images;
    std::map<std::string, Entry> _byPath;
    // Lowercased keys in reading order, kept apart because the map sorts by path and would mix the
    // atlases.
    std::vector<std::string> _order;
};

SpritePixels Pixels(const Entry& e) { return SpritePixels{e.Image, e.X, e.Y, e.W, e.H}; }

/// Paints the sprite's pixels into the current user space rectangle (x, y, w, h), y down.
void DrawSprite(cairo_t* cr, const Entry& e, double x, double y, double w, double h, double alpha = 1.0) {
    PaintPixels(cr, Pixels(e), x, y, w, h, alpha);
}

/// Paints the sprite tinted by `tint` (a multiply, as the game's sprite colour does).
void DrawTinted(cairo_t* cr, const Entry& e, double x, double y, double w, double h, const Rgba& tint) {
    // The group isolates the work: the multiply and the masking act on the sprite alone, not on
    // the sheet beneath it. A channel of 0.8 under a tint of 0.35 comes out as 0.28.
    cairo_push_group(cr);
    DrawSprite(cr, e, x, y, w, h);
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    SetColor(cr, tint);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    // The multiply filled the transparent corners too: keep only where the sprite has coverage.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    DrawSprite(cr, e, x, y, w, h);
    // Popping the group also restores the operator that was set before the push, so the paint
    // below blends normally over the sheet.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void Checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The clip trims squares that stick out when the area is no multiple of 12.
    cairo_clip(cr);
    SetColor(cr, Rgba::Hex(0xA7A4B6));
    cairo_paint(cr);
    SetColor(cr, Rgba::Hex(0x9895A9));
    for (int j = 0; j * 12 < h; ++j) {
        for (int i = 0; i * 12 < w; ++i) {
            // Odd squares are gathered into one path and filled together after the loops; even
            // ones keep the base colour.
            if ((i + j) % 2) cairo_rectangle(cr, x + i * 12, y + j * 12, 12, 12);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

TextStyle Label(double size = 11, Rgba color = style::INK) {
    TextStyle t;
    t.Size = size;
    t.Fill = color;
    t.Bold = false;
    return t;
}

// Draws a section title and returns the y where the section's content starts, 56 px further down.
double Heading(cairo_t* cr, double y, const std::string& text) {
    TextStyle t;
    t.Size = 30;
    t.Fill = style::INK;
    t.AnchorX = 0;
    Text(cr, text, MARGIN, y + 22, t);
    return y + 56;
}

// Draws a skeleton's setup pose with the skeleton origin at (ox, oy) on the sheet, `scale` px per unit, plus
// its meta: collider and hit boxes in blue, muzzles and emitters as red dots.
PixelLookup LookupIn(const Library& lib) {
    // The lambda keeps a reference to the library, which must outlive it. An unknown path yields
    // nullopt, leaving the painter to deal with a missing picture.
    return [&lib](const std::string& path) -> std::optional<SpritePixels> {
        const Entry* e = lib.Find(path);
        if (!e) return std::nullopt;
        return Pixels(*e);
    };
}

void DrawSkeleton(cairo_t* cr, const Library& lib, const Json& doc, double ox, double oy, double scale) {
    PaintSkeleton(cr, doc, LookupIn(lib), ox, oy, scale);
    cairo_matrix_t view;
    // Maps skeleton units, y up, to sheet pixels, y down: at scale 150 the point (1, 2) lands 150
    // px right of and 300 px above (ox, oy).
    cairo_matrix_init(&view, scale, 0, 0, -scale, ox, oy);
    const Json& meta = doc.at("meta");
    cairo_save(cr);
    // Replaces the current matrix instead of adding to it, so ox and oy have to be in the sheet's
    // untransformed coordinates.
    cairo_set_matrix(cr, &view);
    auto box = [&](const Json& b) {
        // x and y in the data are the box's centre, while Cairo wants a corner, hence the half
        // sizes.
        cairo_rectangle(cr, b.at("x").get<double>() - b.at("w").get<double>() / 2,
                        b.at("y").get<double>() - b.at("h").get<double>() / 2, b.at("w"), b.at("h"));
    };
    // Line width is measured in user units, so dividing by the scale keeps the outline 1.5 px wide
    // at any zoom; the dots below get their 3 px radius the same way.
    cairo_set_line_width(cr, 1.5 / scale);
    SetColor(cr, Rgba{0.1, 0.4, 1.0, 0.8});
    if (meta.contains("collider")) box(meta.at("collider"));
    if (meta.contains("hitZones")) {
        for (const Json& z : meta.at("hitZones")) {
            box(z);
            if (z.contains("radius")) path::Circle(cr, z.at("x"), z.at("y"), z.at("radius"));
        }
    }
    cairo_stroke(cr);
    SetColor(cr, Rgba{1.0, 0.1, 0.2, 0.9});
    for (const char* key : {"muzzles", "rocketEmitters", "bombEmitter", "ballPosition"}) {
        if (!meta.contains(key)) continue;
        Json points = meta.at(key);
        // A key may hold one point or a list of them. A bare [x, y] has a number as its first
        // element and is wrapped into a list of one, so the loop handles both forms.
        if (!points.at(0).is_array()) points = Json::array({points});
        for (const Json& p : points) path::Circle(cr, p.at(0), p.at(1), 3.0 / scale);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// Indexed by column in BallSection, so its ten entries must match the loop bounds there.
const Rgba PALETTE[10] = {{1, 0.35, 0.35, 1}, {1, 0.6, 0.2, 1},  {1, 0.85, 0.2, 1},  {0.55, 0.9, 0.3, 1},
                          {0.2, 0.8, 0.6, 1}, {0.25, 0.7, 1, 1}, {0.45, 0.45, 1, 1}, {0.75, 0.4, 1, 1},
                          {1, 0.4, 0.75, 1},  {0.6, 0.6, 0.6, 1}};

// Like the other sections, draws from y downwards and returns the y where the next one starts.
double BackdropSection(cairo_t* cr, const Library& lib, double y) {
    y = Heading(
        cr, y,
        "Backdrops (1, 5, 7 dark; 6, 7 winter) under the HUD and menu text colours; dashes: 720 px view");
    // Eight columns with 12 px gaps end at 24 + 8 × 236 + 7 × 12 = 1996, inside the 2048 px sheet.
    const double tw = 236, th = 295;
    for (int i = 0; i < 8; ++i) {
        const Entry* e = lib.Find("Images/Background/bg_" + std::to_string(i));
        // A missing backdrop is skipped but its column stays empty, so the others keep their
        // places.
        if (!e) continue;
        const double x = MARGIN + i * (tw + 12);
        DrawSprite(cr, *e, x, y, tw, th);
        // What a 720 px wide design screen shows of the 1024 px backdrop.
        cairo_save(cr);
        const double dashes[] = {4, 4};
        cairo_set_dash(cr, dashes, 2, 0);
        SetColor(cr, Rgba{1, 1, 1, 0.6});
        cairo_set_line_width(cr, 1);
        // A centred 720 px view leaves (1024 − 720) / 2 = 152 px on each side, so its edges are
        // 152 and 872; in the thumbnail they fall about 35 and 201 px from the left.
        for (double edge : {152.0, 872.0}) {
            cairo_move_to(cr, x + tw * edge / 1024.0, y);
            cairo_line_to(cr, x + tw * edge / 1024.0, y + th);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
        const bool dark = i == 1 || i == 5 || i == 7;
        TextStyle score;
        score.Size = 26;
        // Backdrop 3 alone gets a grey score, and the level line below reuses that fill.
        score.Fill = i == 3 ? Rgba{0.435, 0.435, 0.435, 1} : style::WHITE;
        Text(cr, "1234", x + tw / 2, y + 34, score);
        TextStyle small = Label(12, score.Fill);
        small.Bold = true;
        Text(cr, "LEVEL 12", x + tw / 2, y + 62, small);
        TextStyle swipe;
        swipe.Size = 17;
        swipe.Fill = dark ? style::WHITE : Rgba{0.3764706, 0.3764706, 0.3764706, 1};
        Text(cr, "SWIPE TO PLAY", x + tw / 2, y + th * 0.62, swipe);
        Text(cr, "bg_" + std::to_string(i) + (dark ? "  dark" : "  light"), x + tw / 2, y + th + 12,
             Label(13));
    }
    return y + th + 36;
}

double BallSection(cairo_t* cr, const Library& lib, double y) {
    y = Heading(cr, y, "Balls under the ten preview colours, with the eye sprite and a number");
    const double size = 76;
    for (int style = 1; style <= 4; ++style) {
        // Get, not Find: a missing ball or eye stops the bake.
        const Entry& ball = lib.Get("Images/Gameplay/Ball/ball_" + std::to_string(style));
        const Entry& eye = lib.Get("Images/Gameplay/Ball/eye");
        for (int c = 0; c < 10; ++c) {
            const double x = MARGIN + c * (size + 10);
            DrawTinted(cr, ball, x, y, size, size, PALETTE[c]);
            // The eye is shrunk by the same factors as the ball, so their proportions hold: a 200
            // px ball drawn at 76 px turns a 100 px eye into 38 px.
            const double ew = eye.W * size / ball.W, eh = eye.H * size / ball.H;
            DrawSprite(cr, eye, x + size / 2 - ew / 2, y + size * 0.33 - eh / 2, ew, eh);
            TextStyle number;
            number.Size = 20;
            number.OutlineWidth = 2.2;
            number.Outline = Rgba{0, 0, 0, 0.45};
            // The values vary the digit count: style 1 runs from 5 to 50, style 4 from 20 to 200.
            Text(cr, std::to_string(5 * (c + 1) * style), x + size / 2, y + size * 0.64, number);
        }
        // The same row small, as the smallest balls appear on a phone.
        for (int c = 0; c < 10; ++c) {
            // Starts 30 px right of the ten big cells, at x = 914; the 20 px drop used below
            // roughly centres 34 px balls on the 76 px row.
            const double s = 34, x = MARGIN + 10 * (size + 10) + 30 + c * (s + 6);
            DrawTinted(cr, ball, x, y + 20, s, s, PALETTE[c]);
        }
        y += size + 10;
    }
    return y + 20;
}

// The moment of an animation that shows most: full recoil of a shot, the open mouth of an attack.
double PeakTime(const std::string& animation) {
    if (animation == "fire_01") return 0.03;
    if (animation == "fire") return 0.25;
    if (animation == "hit") return 0.06;
    return 0.6;  // idle: mid-breath
}

double SkeletonSection(cairo_t* cr, const Library& lib, const fs::path& dir, double y) {
    y = Heading(cr, y,
                "Skeletons in their setup pose (blue: collider / hit zones, red: muzzles and emitters) and "
                "animation poses");
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(dir)) files.push_back(f.path());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        // canon_2 before canon_10
        auto key = [](const fs::path& p) {
            std::string s = p.stem().string();
            size_t u = s.rfind('_');
            // Splits "canon_10" into ("canon", 10) so that the number compares as a number. File
            // stems must therefore end in an underscore and digits, since stoi throws on anything
            // else.
            return std::make_pair(s.substr(0, u), std::stoi(s.substr(u + 1)));
        };
        return key(a) < key(b);
    });
    double x = MARGIN, rowH = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        Json doc = Json::parse(in);
        // The name inside the file, not the file name, decides whether the larger boss cell is
        // used.
        const bool boss = doc.at("name").get<std::string>().rfind("boss", 0) == 0;
        const double cw = boss ? 520 : 176, ch = boss ? 420 : 210, scale = boss ? 140 : 150;
        // Wraps before drawing when the cell would cross the right margin. y has to advance by the
        // old row height before that is reset.
        if (x + cw > SHEET_W - MARGIN) {
            x = MARGIN, y += rowH + 12, rowH = 0;
        }
        Checker(cr, x, y, cw, ch);
        // Ground line at the skeleton origin for the cannons; the boss origin is its centre.
        const double ox = x + cw / 2, oy = boss ? y + ch * 0.5 : y + ch - 30;
        SetColor(cr, Rgba{1, 1, 1, 0.5});
        cairo_rectangle(cr, x, oy, cw, 1);
        cairo_fill(cr);
        DrawSkeleton(cr, lib, doc, ox, oy, scale);
        Text(cr, doc.at("name").get<std::string>(), x + cw / 2, y + ch - 12, Label(13, style::WHITE));
        // Under it, each animation at its most telling moment, small: proof that the keys move the right
        // bones.
        double ax = x;
        const double small = boss ? 0.3 : 0.5;
        for (auto& [name, anim] : doc.at("animations").items()) {
            // The animations share the cell's width equally: three under a 176 px cannon get about
            // 58 px each.
            const double aw = cw / static_cast<double>(doc.at("animations").size()), ah = ch * small;
            // "die" is shown at its very end, which depends on the file's duration; the others use
            // fixed times.
            const double at = name == "die" ? anim.at("duration").get<double>() : PeakTime(name);
            Checker(cr, ax, y + ch + 4, aw - 2, ah);
            // The pose is painted at the reduced scale with its origin placed as in the big cell:
            // centred for a boss, near the bottom for a cannon.
            PaintSkeleton(cr, doc, LookupIn(lib), ax + aw / 2,
                          boss ? y + ch + 4 + ah * 0.5 : y + ch + ah - 10, scale * small, name, at);
            Text(cr, name, ax + aw / 2, y + ch + ah - 2, Label(10, style::WHITE));
            ax += aw;
        }
        x += cw + 12;
        // Covers the cell, the 4 px gap and the strip of poses: 420 × 1.3 + 8 = 554 for a boss,
        // 210 × 1.5 + 8 = 323 for a cannon. The tallest cell sets the row.
        rowH = std::max(rowH, ch * (boss ? 1.3 : 1.5) + 8);
    }
    return y + rowH + 36;
}

double SpriteSection(cairo_t* cr, const Library& lib, double y) {
    const double cw = 118, ch = 128, box = 100;
    std::string atlas;
    double x = MARGIN;
    for (const Entry* e : lib.All()) {
        // The backdrops already have their own section.
        if (e->Atlas.rfind("bg_", 0) == 0) continue;
        // Sprites arrive grouped by atlas, so a changed name marks the start of a new group. The
        // row in progress is closed first, except before the first atlas, when there is none.
        if (e->Atlas != atlas) {
            if (!atlas.empty()) y += ch + 16;
            atlas = e->Atlas;
            y = Heading(cr, y, "Atlas " + atlas);
            x = MARGIN;
        }
        if (x + cw > SHEET_W - MARGIN) {
            x = MARGIN;
            y += ch + 6;
        }
        Checker(cr, x, y, cw, box + 6);
        // Fits the sprite into the 100 px box without distortion and at most doubles it: 400×200
        // is scaled by 0.25 to 100×50, while 20×20 stops at 40×40.
        const double fit = std::min({box / e->W, box / e->H, 2.0});
        const double w = e->W * fit, h = e->H * fit;
        DrawSprite(cr, *e, x + (cw - w) / 2, y + 3 + (box - h) / 2, w, h);
        std::string name = e->Path;
        if (name.rfind("Images/", 0) == 0) name = name.substr(7);
        size_t slash = name.find('/');
        // "Images/Gameplay/Ball/eye" gives top "Gameplay/Ball" and leaf "eye". Without a slash top
        // is empty, and rfind's npos + 1 wraps to 0, so leaf is the whole name.
        std::string top = slash == std::string::npos ? "" : name.substr(0, name.rfind('/'));
        std::string leaf = name.substr(name.rfind('/') + 1);
        // Long names shrink to fit their cell.
        TextStyle leafStyle = Label(11);
        // Measured at size 11 and scaled down in proportion: a 200 px wide name gets 11 × 112 /
        // 200 = 6.16. The lower bound of 1 avoids dividing by zero for an empty label.
        leafStyle.Size = std::min(11.0, 11.0 * (cw - 6) / std::max(1.0, TextWidth(cr, leaf, leafStyle)));
        Text(cr, leaf, x + cw / 2, y + box + 14, leafStyle);
        Text(cr, top, x + cw / 2, y + box + 26, Label(9, Rgba::Hex(0x6A6680)));
        x += cw + 6;
    }
    return y + ch + 24;
}

}  // namespace

// Draws the sheet from the files under assetDir; the book serves only to check that each of its
// sprites can be found there. Both the atlases and the skeletons must have been written before
// this is called.
void BakeContactSheet(const ArtBook& book, const fs::path& assetDir) {
    Library lib(assetDir / "atlases");
    for (const AtlasPacker* atlas : book.Atlases()) {
        // Called for its exception alone: a sprite that was packed but can't be found in the
        // written atlases ends the bake.
        for (const Sprite& s : atlas->Sprites()) lib.Get(s.Path);
    }
    // Lay out twice: once on a tall scratch canvas to measure, once for real at the measured height.
    auto layout = [&](cairo_t* cr) {
        double y = MARGIN;
        TextStyle title;
        title.Size = 40;
        title.Fill = style::INK;
        title.AnchorX = 0;
        Text(cr, "Quorvane art contact sheet", MARGIN, y + 26, title);
        y += 70;
        y = BackdropSection(cr, lib, y);
        y = BallSection(cr, lib, y);
        y = SkeletonSection(cr, lib, assetDir / "Skeletons", y);
        y = SpriteSection(cr, lib, y);
        return y;
    };
    double height;
    {
        // A recording surface without extents is unbounded and holds no pixels, so the layout can
        // run before its height is known.
        cairo_surface_t* probe = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* cr = cairo_create(probe);
        height = layout(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(probe);
    }
    // Rounded up so that a fractional height doesn't cut off the last row.
    Canvas sheet(SHEET_W, static_cast<int>(std::ceil(height)));
    // The opaque background goes down before the layout, since a new canvas is transparent.
    SetColor(sheet.Cr(), Rgba::Hex(0xEEEBF4));
    cairo_paint(sheet.Cr());
    // Has to take the same path as the measuring run, so the layout must depend only on the files
    // and not on the surface it draws to.
    layout(sheet.Cr());
    sheet.WritePng(assetDir / "contact-sheet.png");
}

}  // namespace qv::bake
