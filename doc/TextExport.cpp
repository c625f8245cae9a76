/*
 * Builds the text export as bytes. TextExportHeader assembles the heading lines from the fixed
 * labels and the tank's sizes converted by the unit factor tables. ProduceExport hands that header
 * to a sink first. It then computes the rows in blocks, giving each worker slot its own row buffer
 * and text buffer, and passes each slot's finished text to the sink. TextExportBytes collects
 * everything into one string on a single slot. WriteTextExport streams to a file and deletes that
 * file if any write or the final flush fails. Both check the job's error before producing any
 * output.
 */
#include "TextExport.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace {

// The fixed texts, as code page 936 bytes.
constexpr char kNameLabel[] = "\xD6\xFC\xB2\xDB\xC3\xFB\xB3\xC6\xA3\xBA";       // 贮槽名称：
constexpr char kShapeLabel[] = "\xD6\xFC\xB2\xDB\xCD\xE2\xB9\xDB\xA3\xBA";      // 贮槽外观：
constexpr char kHorizontal[] = "\xCE\xD4\xCA\xBD\xD6\xFC\xB2\xDB";              // 卧式贮槽
constexpr char kVertical[] = "\xC1\xA2\xCA\xBD\xD6\xFC\xB2\xDB";                // 立式贮槽
constexpr char kLengthLabel[] = "\xD6\xFC\xB2\xDB\xB3\xA4\xB6\xC8\xA3\xBA";     // 贮槽长度：
constexpr char kDiameterLabel[] = "\xD6\xFC\xB2\xDB\xD6\xB1\xBE\xB6\xA3\xBA";   // 贮槽直径：
constexpr char kDensityLabel[] = "\xD2\xBA\xCC\xE5\xC3\xDC\xB6\xC8\xA3\xBA";    // 液体密度：
constexpr char kMillimetre[] = "\xBA\xC1\xC3\xD7";                              // 毫米
constexpr char kKgPerLitre[] = "\xC7\xA7\xBF\xCB/\xC9\xFD";                     // 千克/升
// "%12s%12s%12s" of 高度(毫米), 体积(升), 质量(千克): 10, 8 and 10 bytes.
constexpr char kHeadings[] = "  \xB8\xDF\xB6\xC8(\xBA\xC1\xC3\xD7)"
                             "    \xCC\xE5\xBB\xFD(\xC9\xFD)"
                             "  \xD6\xCA\xC1\xBF(\xC7\xA7\xBF\xCB)";
constexpr char kEol[] = "\r\n";

// AppendFixed2 returns the end of what it wrote, so the appended range is buf up to that pointer.
// The 400 bytes are the room the code allows for one number, the same figure the row loop reserves
// per value.
void AppendNumberLine(std::string& out, const char* label, double value, const char* unit)
{
    char buf[400];
    out += label;
    out.append(buf, AppendFixed2(buf, value, 10));
    out += unit;
    out += kEol;
}

// Rows first .. first + count - 1 as text: "\r\n" before every row of even
// index, then "%10.2f  %10.2f  %10.2f  ".
void AppendRows(std::string& out, std::size_t first, const TableRow* rows, std::size_t count)
{
    // The first guess is 40 bytes per row. A normal row takes 3 × (10 + 2) = 36 bytes plus 2 for a
    // line end, and the 16 extra bytes are slack.
    const std::size_t start = out.size();
    out.resize(start + count * 40 + 16);
    char* p = out.data() + start;
    for (std::size_t i = 0; i < count; ++i) {
        // Before each row, at least three values' worth (3 × 400 bytes) must remain. The resize
        // can move the buffer, so p is rebuilt from its offset rather than kept.
        if (out.size() - static_cast<std::size_t>(p - out.data()) < 3 * 400) {
            const std::size_t at = static_cast<std::size_t>(p - out.data());
            out.resize(out.size() + 4096);
            p = out.data() + at;
        }
        // Parity uses the absolute index first + i, not i, so pairing holds across blocks. For
        // example, with first = 3, row 3 has no line end and continues row 2's line. Because
        // kBlock is even, every block starts a fresh line.
        if ((first + i) % 2 == 0) {
            *p++ = '\r';
            *p++ = '\n';
        }
        for (const double value : {rows[i].dLevel, rows[i].dVolume, rows[i].dMass}) {
            p = AppendFixed2(p, value, 10);
            *p++ = ' ';
            *p++ = ' ';
        }
    }
    // This trims the string to the bytes actually written, dropping the unused slack.
    out.resize(static_cast<std::size_t>(p - out.data()));
}

} // namespace

// The unit indices are used unchecked as indexes into the factor tables. The name is appended as
// raw bytes, and an nShape of 1 gives the horizontal label while any other value gives the
// vertical one.
std::string TextExportHeader(const ExportForm& form)
{
    const TankInput& t = form.tank;
    std::string out;
    out += kNameLabel;
    out += form.strName;
    out += kEol;
    out += kShapeLabel;
    out += t.nShape == 1 ? kHorizontal : kVertical;
    out += kEol;
    AppendNumberLine(out, kLengthLabel, t.dLength * g_LengthFactor[t.nLengthUnit], kMillimetre);
    AppendNumberLine(out, kDiameterLabel, t.dDiameter * g_DiameterFactor[t.nDiameterUnit], kMillimetre);
    AppendNumberLine(out, kDensityLabel, t.dDensity * g_DensityFactor[t.nDensityUnit], kKgPerLitre);
    // The column headings are written twice because each line holds two rows.
    out += kHeadings;
    out += kHeadings;
    return out;
}

namespace {

// Streams the export through `sink` in blocks; returns false when the sink fails.
template <class Sink>
bool ProduceExport(const TableJob& job, const ExportForm& form, unsigned threads, Sink&& sink)
{
    // The header reaches the sink before any row is computed, and a failing sink stops the export
    // there.
    if (!sink(TextExportHeader(form)))
        return false;
    if (threads == 0)
        threads = TableJob::DefaultThreads();
    constexpr std::size_t kBlock = 16384;
    // Each slot owns one text buffer and one buffer of kBlock rows. The compute callback writes
    // only to its own slot, and the second callback hands that slot's text to the sink.
    std::vector<std::string> texts(threads);
    std::vector<std::vector<TableRow>> rows(threads, std::vector<TableRow>(kBlock));
    return job.RunInBlocks(
        threads, kBlock,
        [&](unsigned slot, std::size_t first, std::size_t count, SearchCache& cache) {
            job.ComputeRows(first, count, rows[slot].data(), cache);
            texts[slot].clear();
            AppendRows(texts[slot], first, rows[slot].data(), count);
        },
        [&](unsigned slot) { return sink(texts[slot]); });
}

} // namespace

ExportResult TextExportBytes(const ExportForm& form, std::string& out)
{
    ExportResult result;
    const TableJob job(form.tank, form.dStep);
    if ((result.error = job.Error()) != CalcError::None)
        return result;
    // The output string is cleared only after the job has been accepted, so a refused table leaves
    // it unchanged.
    out.clear();
    // This sink never fails, so the result is reported as written whatever ProduceExport returns.
    ProduceExport(job, form, 1, [&](const std::string& text) {
        out += text;
        return true;
    });
    result.written = true;
    return result;
}

ExportResult WriteTextExport(const std::filesystem::path& path, const ExportForm& form, unsigned threads)
{
    ExportResult result;
    const TableJob job(form.tank, form.dStep);
    if ((result.error = job.Error()) != CalcError::None)
        return result;

    // errno is cleared first so that any value found afterwards comes from the open. When the open
    // sets nothing, a fixed text is used instead.
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        result.cause = errno ? std::generic_category().message(errno) : std::string("cannot open file");
        return result;
    }
    // This keeps the errno of the failing write, or of the close, so the cause can name the
    // system's reason.
    int writeErrno = 0;
    const bool ok = ProduceExport(job, form, threads, [&](const std::string& text) {
        errno = 0;
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!file)
            writeErrno = errno;
        return static_cast<bool>(file);
    });
    // The stream is closed here only on success. A close after a failure would overwrite the
    // write's errno with the flush's.
    if (ok) {
        errno = 0;
        file.close(); // flushes: a full disk can show here first
        if (file.fail())
            writeErrno = errno;
    }
    if (!ok || file.fail()) {
        file.close();
        // Leave no truncated table behind that looks complete; never remove
        // anything but a plain file (the path may name a device).
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            std::filesystem::remove(path, ec);
        result.cause = writeErrno ? std::generic_category().message(writeErrno) : std::string("write failed");
        return result;
    }
    result.written = true;
    return result;
}
