// The word wrap of a long text (a manifest's notes at the body cap) with a measure that
// costs what a line's length costs: whole, and stopped at a box's seven lines.
#include <benchmark/benchmark.h>

#include <string>

#include "draw/text_wrap.h"

namespace {

std::u16string words(size_t size) {
    std::u16string text;
    const char16_t* const soup[] = {u"transient ", u"shaper ", u"a ", u"detector ", u"punch "};
    for (size_t i = 0; text.size() < size; ++i) text += soup[i % 5];
    text.resize(size);
    return text;
}

bool fitsIn60(const std::u16string& line) {
    size_t width = 0;
    for (char16_t c : line) width += c == u' ' ? 1 : 2;  // touch every character, as a real measure does
    return width <= 120;
}

void BM_WrapWhole(benchmark::State& state) {
    const std::u16string text = words(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(korven::draw::wrapText(text, fitsIn60));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WrapWhole)->Arg(2000)->Arg(64 << 10)->Arg(1 << 20);

void BM_WrapSevenLines(benchmark::State& state) {
    const std::u16string text = words(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(korven::draw::wrapText(text, fitsIn60, 7));
}
BENCHMARK(BM_WrapSevenLines)->Arg(2000)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
