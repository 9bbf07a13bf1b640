/*
 * Carries out the portable drawing calls with GDI+, either on a layer's device context, scaled
 * from the base size, or on an off-screen bitmap in its own pixels. Each call turns the portable
 * brush, pen or path into GDI+ objects that last for that call, while fonts are cached for the
 * life of the canvas. A brush or font that cannot be made gives null, and the call then draws
 * nothing. Canvases and bitmaps must be gone before the GDI+ session ends.
 */
#include "native/win32/gdiplus_canvas.h"

#include "common/base_size.h"

namespace korven::platform {
namespace {

using draw::BrushKind;

Gdiplus::Color colour(draw::Argb argb) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb)); }
Gdiplus::RectF rectF(draw::RectF r) { return Gdiplus::RectF(r.x, r.y, r.w, r.h); }
Gdiplus::PointF pointF(draw::PointF p) { return Gdiplus::PointF(p.x, p.y); }
// Works because WCHAR is 16 bits wide on Windows. The pointer is good only while the string lives
// unchanged.
const WCHAR* wide(const std::u16string& text) { return reinterpret_cast<const WCHAR*>(text.c_str()); }

// Returns null for a brush of kind None, which the callers take as nothing to draw.
std::unique_ptr<Gdiplus::Brush> makeBrush(const draw::Brush& b) {
    switch (b.kind) {
        case BrushKind::Solid: return std::make_unique<Gdiplus::SolidBrush>(colour(b.c1));
        case BrushKind::Linear:
            return std::make_unique<Gdiplus::LinearGradientBrush>(pointF(b.p1), pointF(b.p2), colour(b.c1),
                                                                  colour(b.c2));
        // The colour runs from c1 at the centre of the ellipse to c2 at its edge.
        case BrushKind::PathGradient: {
            Gdiplus::GraphicsPath path;
            path.AddEllipse(rectF(b.ellipse));
            auto brush = std::make_unique<Gdiplus::PathGradientBrush>(&path);
            brush->SetCenterColor(colour(b.c1));
            Gdiplus::Color surround = colour(b.c2);
            // Passed by address because GDI+ reads the number of colours and writes back how many
            // it used; a single colour serves the whole outline.
            INT count = 1;
            brush->SetSurroundColors(&surround, &count);
            return brush;
        }
        case BrushKind::None: break;
    }
    return nullptr;
}

std::unique_ptr<Gdiplus::Pen> makePen(const draw::Pen& p) {
    std::unique_ptr<Gdiplus::Pen> pen;
    // A solid pen needs only its colour; other kinds go through makeBrush, so a pen whose brush is
    // None is null too.
    if (p.brush.kind == BrushKind::Solid) {
        pen = std::make_unique<Gdiplus::Pen>(colour(p.brush.c1), p.width);
    } else {
        std::unique_ptr<Gdiplus::Brush> brush = makeBrush(p.brush);
        if (!brush) return nullptr;
        // GDI+ copies the brush into the pen, so the local brush may go when this block ends.
        pen = std::make_unique<Gdiplus::Pen>(brush.get(), p.width);
    }
    if (p.roundCaps) {
        pen->SetStartCap(Gdiplus::LineCapRound);
        pen->SetEndCap(Gdiplus::LineCapRound);
    }
    return pen;
}

// Adds the elements in order. Arcs that follow one another in an open figure are joined by
// straight lines, so four corner arcs and a CloseFigure make a rounded rectangle.
void buildPath(Gdiplus::GraphicsPath& out, const draw::Path& path) {
    for (const draw::PathElement& e : path.elements) {
        switch (e.kind) {
            case draw::PathElement::Rectangle: out.AddRectangle(rectF(e.box)); break;
            case draw::PathElement::Ellipse: out.AddEllipse(rectF(e.box)); break;
            case draw::PathElement::Arc: out.AddArc(rectF(e.box), e.start, e.sweep); break;
            case draw::PathElement::CloseFigure: out.CloseFigure(); break;
        }
    }
}

Gdiplus::StringAlignment alignment(draw::Align a) {
    switch (a) {
        case draw::Align::Center: return Gdiplus::StringAlignmentCenter;
        case draw::Align::Far: return Gdiplus::StringAlignmentFar;
        case draw::Align::Near: break;
    }
    return Gdiplus::StringAlignmentNear;
}

// Gives null when the family is not installed, lacks the wanted weight or yields no usable font,
// so that createFont moves on to its next candidate.
std::unique_ptr<Gdiplus::Font> fontFromFamily(const Gdiplus::FontFamily* family, const draw::Font& font) {
    if (family == nullptr || family->GetLastStatus() != Gdiplus::Ok || !family->IsAvailable()) return nullptr;
    const INT style = font.bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular;
    if (!family->IsStyleAvailable(style)) return nullptr;
    // UnitPixel takes the size as pixels, not points, so the screen's DPI does not alter the
    // layout.
    auto made = std::make_unique<Gdiplus::Font>(family, font.size, style, Gdiplus::UnitPixel);
    if (made->GetLastStatus() != Gdiplus::Ok || !made->IsAvailable()) return nullptr;
    return made;
}

}  // namespace

// Tries the wanted family, then the system's generic one, then the fixed list, and returns the
// first font that works, or null when none does.
std::unique_ptr<Gdiplus::Font> createFont(const draw::Font& font) {
    wchar_t family[64] = {};
    // Stops at 63 characters, so the last element stays zero and ends the name; a longer name is
    // cut.
    for (int i = 0; i < 63 && font.family[i] != '\0'; ++i) family[i] = static_cast<unsigned char>(font.family[i]);
    {
        Gdiplus::FontFamily named(family);
        if (auto made = fontFromFamily(&named, font)) return made;
    }
    // The system's generic sans-serif, asked for by name each time: the header's cached
    // FontFamily::GenericSansSerif() would outlive the GDI+ session of the instance that
    // first asked. Wine names no generic family unless its registry maps one; then try a
    // few common sans-serif families.
    wchar_t genericName[LF_FACESIZE] = {};
    Gdiplus::GpFontFamily* generic = nullptr;
    if (Gdiplus::DllExports::GdipGetGenericFontFamilySansSerif(&generic) == Gdiplus::Ok && generic != nullptr) {
        // The name is copied out so that the family handle can be freed at once; if the lookup
        // fails, genericName stays empty and the step below is skipped.
        Gdiplus::DllExports::GdipGetFamilyName(generic, genericName, LANG_NEUTRAL);
        Gdiplus::DllExports::GdipDeleteFontFamily(generic);
    }
    if (genericName[0] != L'\0') {
        Gdiplus::FontFamily named(genericName);
        if (auto made = fontFromFamily(&named, font)) return made;
    }
    for (const wchar_t* fallback : {L"Arial", L"Liberation Sans", L"DejaVu Sans", L"Tahoma"}) {
        Gdiplus::FontFamily other(fallback);
        if (auto made = fontFromFamily(&other, font)) return made;
    }
    return nullptr;
}

// Looks for a font with the same family, size and weight and makes one on the first request. The
// canvas owns the result, so callers must not delete it.
Gdiplus::Font* GdiplusCanvas::font(const draw::Font& wanted) {
    for (CachedFont& cached : fonts_) {
        if (cached.size == wanted.size && cached.bold == wanted.bold && cached.family == wanted.family) {
            return cached.font.get();
        }
    }
    // A failed lookup is stored as null as well, so the search through the families is not
    // repeated for each text.
    fonts_.push_back({wanted.family, wanted.size, wanted.bold, createFont(wanted)});
    return fonts_.back().font.get();
}

GdiplusCanvas::GdiplusCanvas(HDC dc, int width, int height) : graphics_(new Gdiplus::Graphics(dc)) {
    // Lets callers draw in base-size coordinates: a layer twice as wide as the base gets a
    // horizontal factor of 2. The two factors are separate, so a layer of other proportions
    // stretches the picture.
    record(graphics_->ScaleTransform(static_cast<float>(width) / static_cast<float>(kBaseWidth), static_cast<float>(height) / static_cast<float>(kBaseHeight),
                                     Gdiplus::MatrixOrderPrepend));
    graphics_->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics_->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
}

GdiplusCanvas::GdiplusCanvas(Gdiplus::Bitmap& bitmap) : graphics_(new Gdiplus::Graphics(&bitmap)) {
    graphics_->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    graphics_->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
    // Starts from full transparency, so opening a second canvas on a bitmap wipes what was drawn
    // there before.
    record(graphics_->Clear(Gdiplus::Color(0, 0, 0, 0)));
}

GdiplusCanvas::~GdiplusCanvas() {
    // The fonts and the graphics object are GDI+ objects, released here while the session is still
    // running.
    fonts_.clear();
    graphics_.reset();
}

void GdiplusCanvas::fillPath(const draw::Path& path, const draw::Brush& brush) {
    auto b = makeBrush(brush);
    if (!b) return;
    Gdiplus::GraphicsPath p;
    buildPath(p, path);
    record(graphics_->FillPath(b.get(), &p));
}

void GdiplusCanvas::strokePath(const draw::Path& path, const draw::Pen& pen) {
    auto p = makePen(pen);
    if (!p) return;
    Gdiplus::GraphicsPath gp;
    buildPath(gp, path);
    record(graphics_->DrawPath(p.get(), &gp));
}

void GdiplusCanvas::fillRect(draw::RectF rect, const draw::Brush& brush) {
    if (auto b = makeBrush(brush)) record(graphics_->FillRectangle(b.get(), rectF(rect)));
}

void GdiplusCanvas::strokeRect(draw::RectF rect, const draw::Pen& pen) {
    if (auto p = makePen(pen)) record(graphics_->DrawRectangle(p.get(), rectF(rect)));
}

void GdiplusCanvas::fillEllipse(draw::RectF box, const draw::Brush& brush) {
    if (auto b = makeBrush(brush)) record(graphics_->FillEllipse(b.get(), rectF(box)));
}

void GdiplusCanvas::strokeEllipse(draw::RectF box, const draw::Pen& pen) {
    if (auto p = makePen(pen)) record(graphics_->DrawEllipse(p.get(), rectF(box)));
}

void GdiplusCanvas::drawLine(draw::PointF from, draw::PointF to, const draw::Pen& pen) {
    if (auto p = makePen(pen)) record(graphics_->DrawLine(p.get(), pointF(from), pointF(to)));
}

void GdiplusCanvas::drawArc(draw::RectF box, float startDegrees, float sweepDegrees, const draw::Pen& pen) {
    if (auto p = makePen(pen)) record(graphics_->DrawArc(p.get(), rectF(box), startDegrees, sweepDegrees));
}

void GdiplusCanvas::drawPolyline(const std::vector<draw::PointF>& points, const draw::Pen& pen) {
    // A line needs two points; GDI+ refuses fewer.
    if (points.size() < 2) return;
    auto p = makePen(pen);
    if (!p) return;
    std::vector<Gdiplus::PointF> gp;
    gp.reserve(points.size());
    for (const draw::PointF& pt : points) gp.push_back(pointF(pt));
    record(graphics_->DrawLines(p.get(), gp.data(), static_cast<INT>(gp.size())));
}

void GdiplusCanvas::drawText(const std::u16string& text, const draw::Font& font, draw::RectF layout,
                             const draw::TextFormat* format, const draw::Brush& brush) {
    Gdiplus::Font* f = this->font(font);
    auto b = makeBrush(brush);
    if (!f || !b) return;
    if (format == nullptr) {
        // The length -1 means that the text ends at its first NUL. Without a format GDI+ aligns to
        // the near edges and wraps within the layout rectangle.
        record(graphics_->DrawString(wide(text), -1, f, rectF(layout), nullptr, b.get()));
        return;
    }
    Gdiplus::StringFormat sf;
    sf.SetAlignment(alignment(format->horizontal));
    sf.SetLineAlignment(alignment(format->vertical));
    if (format->ellipsis) sf.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
    // SetFormatFlags replaces all flags, which loses nothing here because sf is new and has none
    // set.
    if (format->noWrap) sf.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
    record(graphics_->DrawString(wide(text), -1, f, rectF(layout), &sf, b.get()));
}

// Measured from the origin in base units. GDI+ adds a little room around the glyphs, so the width
// is somewhat more than the ink. Without a font the result is an empty rectangle.
draw::RectF GdiplusCanvas::measureText(const std::u16string& text, const draw::Font& font) {
    Gdiplus::Font* f = this->font(font);
    if (!f) return {};
    Gdiplus::RectF bounds;
    record(graphics_->MeasureString(wide(text), -1, f, Gdiplus::PointF(0, 0), &bounds));
    return {bounds.X, bounds.Y, bounds.Width, bounds.Height};
}

// Keeps the transform, clip and quality settings; saves may be nested, and restore undoes the
// latest one first.
void GdiplusCanvas::save() { states_.push_back(graphics_->Save()); }

void GdiplusCanvas::restore() {
    // A restore without a matching save is ignored.
    if (states_.empty()) return;
    record(graphics_->Restore(states_.back()));
    states_.pop_back();
}

// Can only narrow the clip; to widen it again, call save before and restore after.
void GdiplusCanvas::intersectClip(draw::RectF rect) { record(graphics_->IntersectClip(rectF(rect))); }

std::unique_ptr<draw::Bitmap> GdiplusCanvas::createBitmap(int width, int height) {
    auto bitmap = std::make_unique<GdiplusBitmap>(width, height);
    // The wrapper can exist while GDI+ failed to make the bitmap inside, for instance for a size
    // of zero, so callers get null instead.
    if (!bitmap->bitmap || bitmap->bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return bitmap;
}

std::unique_ptr<draw::Canvas> GdiplusCanvas::bitmapCanvas(draw::Bitmap& bitmap) {
    // Bitmaps of another implementation fail this cast and give null rather than a wrong read.
    auto* target = dynamic_cast<GdiplusBitmap*>(&bitmap);
    if (!target || !target->bitmap) return nullptr;
    return std::make_unique<GdiplusCanvas>(*target->bitmap);
}

void GdiplusCanvas::drawBitmap(const draw::Bitmap& bitmap, draw::RectF dest, bool highQuality) {
    const auto* source = dynamic_cast<const GdiplusBitmap*>(&bitmap);
    if (!source || !source->bitmap) return;
    // The mode belongs to the shared graphics object, so it is put back after a high-quality draw
    // and later bitmaps keep their usual filter.
    const Gdiplus::InterpolationMode previous = graphics_->GetInterpolationMode();
    if (highQuality) graphics_->SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    record(graphics_->DrawImage(source->bitmap.get(), rectF(dest)));
    if (highQuality) graphics_->SetInterpolationMode(previous);
}

}  // namespace korven::platform
