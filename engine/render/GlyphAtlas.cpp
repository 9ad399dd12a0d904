#include "engine/render/GlyphAtlas.h"

namespace qv {

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    const int needW = w + PADDING, needH = h + PADDING;
    if (w <= 0 || h <= 0 || needW > kPageSize || needH > kPageSize) return false;
    // A shelf at most a quarter taller than the glyph (and 4 px), so small sizes do not fill tall shelves.
    for (Shelf& s : _shelves)
        if (s.height >= needH && s.height <= needH + needH / 4 + 4 && s.x + needW <= kPageSize) {
            page = s.page;
            x = s.x + PADDING;
            y = s.y + PADDING;
            s.x += needW;
            return true;
        }
    if (_pages.empty() || _nextShelfY + needH > kPageSize) {
        _pages.push_back(std::make_unique<Texture>(kPageSize, kPageSize));
        _nextShelfY = 0;
    }
    _shelves.push_back({PageCount() - 1, _nextShelfY, needH, needW});
    _nextShelfY += needH;
    page = PageCount() - 1;
    x = PADDING;
    y = _shelves.back().y + PADDING;
    return true;
}

}  // namespace qv
