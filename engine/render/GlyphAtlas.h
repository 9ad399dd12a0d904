#pragma once
// Glyph pages shared by every size of a font. One page per size wasted most of each page (a title size
// alone took a 16 MB page for a dozen glyphs); shared shelves keep all the game's text on a page or two.
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace qv {

/// Rows ("shelves") of glyphs on 1024 × 1024 RGBA pages; a glyph goes on the first shelf of a fitting
/// height with room left, else on a new shelf, else on a new page. Pages are never freed or moved, so a
/// glyph's place stays valid for the atlas's life.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    /// Transparent pixels kept around every glyph, so filtering never bleeds a neighbour in.
    static constexpr int PADDING = 2;

    /// Finds room for a w × h glyph: its page and top-left pixel. False when it is larger than a page.
    bool Place(int w, int h, int& page, int& x, int& y);
    Texture& Page(int index) { return *_pages[static_cast<size_t>(index)]; }
    const Texture* Page(int index) const { return _pages[static_cast<size_t>(index)].get(); }
    int PageCount() const { return static_cast<int>(_pages.size()); }

private:
    struct Shelf {
        int page, y, height, x;
    };
    std::vector<std::unique_ptr<Texture>> _pages;
    std::vector<Shelf> _shelves;
    int _nextShelfY = 0;  // on the last page
};

}  // namespace qv
