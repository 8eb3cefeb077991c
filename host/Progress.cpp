#include "Progress.h"

#include "HostSystem.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Often enough to look live, seldom enough to cost nothing.
constexpr auto RedrawEvery = std::chrono::milliseconds(100);

// Units step by 1000, not 1024: 1234567 is divided twice and gives "1.2 MB", while 512 stays whole
// as "512 B". The last unit takes whatever is larger.
std::string Amount(double Bytes) {
    const char* const Units[] = {"B", "kB", "MB", "GB", "TB", "PB"};
    std::size_t Unit = 0;
    for (; Bytes >= 1000 && Unit + 1 < std::size(Units); ++Unit) Bytes /= 1000;
    char Text[32];
    std::snprintf(Text, sizeof Text, Unit == 0 ? "%.0f %s" : "%.1f %s", Bytes, Units[Unit]);
    return Text;
}

void Draw(Progress& P, std::chrono::steady_clock::time_point Now) {
    const double Seconds = std::chrono::duration<double>(Now - P.Start).count();
    std::string Text = ProgressText(P.Done, P.Known, P.Bytes, Seconds);
    // Short of the last column: a line that wraps leaves a row at each redraw.
    const std::size_t Columns = TerminalWidth(2);
    if (Columns > 1 && Text.size() >= Columns) Text.resize(Columns - 1);
    const std::size_t Width = Text.size();
    if (P.Drawn == 0) BlankLineOnInterrupt(true);
    // What is left of a longer line before is blanked out.
    const std::string Line = std::string(1, '\r').append(Text).append(P.Drawn > Width ? P.Drawn - Width : 0, ' ');
    std::fputs(Line.c_str(), stderr);
    std::fflush(stderr);
    P.Drawn = Width;
    P.LastChange = Now;
}

} // namespace

std::string ProgressText(std::size_t Done, std::size_t Known, std::uint64_t Bytes, double Seconds) {
    // The floor of a millisecond keeps the division from zero when the first file ends at once.
    const double Rate = double(Bytes) / std::max(Seconds, 1e-3);
    return std::to_string(Done) + "/" + std::to_string(Known) + " files, " + Amount(double(Bytes)) + ", " +
           Amount(Rate) + "/s";
}

void StartProgress(Progress& P, bool Wanted) {
    P.On = Wanted && IsTerminal(2);
    // A pipe's reader (head, less) often prints where the line is drawn.
    P.SharesScreen = P.On && (IsTerminal(1) || IsPipe(1));
    P.Start = std::chrono::steady_clock::now();
}

void AddKnown(Progress& P, std::size_t Files) { P.Known += Files; }

namespace {

// The first file shows the line at once; then it keeps to its pace.
void Finished(Progress& P) {
    ++P.Done;
    const auto Now = std::chrono::steady_clock::now();
    if (P.Done == 1 || Now - P.LastChange >= RedrawEvery) Draw(P, Now);
}

} // namespace

void FileDone(Progress& P, const std::string& Name, bool Hashed) {
    if (!P.On) return;
    if (Hashed) P.Bytes += StatusOf(Name).Size;
    Finished(P);
}

void InputRead(Progress& P, std::uint64_t Bytes) {
    if (!P.On) return;
    P.Bytes += Bytes;
    const auto Now = std::chrono::steady_clock::now();
    if (Now - P.LastChange >= RedrawEvery) Draw(P, Now);
}

void InputDone(Progress& P) {
    if (P.On) Finished(P);
}

void ClearProgress(Progress& P) {
    if (!P.On) return;
    // Output next holds the line off for its pace: it is not drawn while
    // lines pour out, and a pipe's reader (head) that prints them some time
    // after finds the screen clear.
    P.LastChange = std::chrono::steady_clock::now();
    if (P.Drawn == 0) return;
    const std::string Blank = std::string(1, '\r').append(P.Drawn, ' ').append(1, '\r');
    std::fputs(Blank.c_str(), stderr);
    std::fflush(stderr);
    P.Drawn = 0;
    BlankLineOnInterrupt(false);
}
