/*
 * Parses an HTTP/1.x answer incrementally. Callers feed received bytes with add(), then call
 * next() until it returns NeedMore, Done or Failed; Head marks the end of the final head, and each
 * Body leaves a slice in m_piece. A stage field drives a state machine: status line and headers,
 * then a body framed by length, by chunks, or read until the connection closes. closed() settles
 * the end of the connection. The head size, header count, chunk line length and total body size
 * are bounded, and any failure is final.
 */
#include "services/answer_reader.h"

#include <algorithm>
#include <string_view>

using namespace Qt::StringLiterals;

namespace api {
namespace {

// Printable ASCII except space and the separators; the unsigned cast keeps bytes above 127 from
// passing as negative chars.
bool isTokenChar(char c)
{
    static constexpr std::string_view separators = "()<>@,;:\\\"/[]?={} \t";
    const auto u = static_cast<unsigned char>(c);
    return u > 32 && u < 127 && separators.find(c) == std::string_view::npos;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// More hex digits than this would not fit the sizes counted here; no real chunk comes near.
constexpr qsizetype maxChunkSizeDigits = 15;

} // namespace

bool isToken(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// Refuses CR, LF and NUL, so a value can never carry a line break; an empty value passes.
bool isSafeValue(QByteArrayView text)
{
    return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

AnswerReader::AnswerReader(bool noBodyExpected, qint64 bodyLimit)
    : m_noBodyExpected(noBodyExpected), m_bodyLimit(bodyLimit)
{
}

// A linear, case-insensitive search in arrival order: the first match wins, and a missing header
// gives an empty array.
QByteArray AnswerReader::header(QByteArrayView name) const
{
    for (const auto &[key, value] : m_headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void AnswerReader::add(QByteArray bytes)
{
    if (bytes.isEmpty())
        return;
    m_anyByte = true;
    // What was read is dropped before more is taken, so that the buffer never grows with a long body.
    if (m_pos >= m_in.size()) {
        m_in = std::move(bytes);
    } else {
        // Example: with 10 bytes held and 6 already read, the 4 unread ones are kept and the new
        // bytes appended; reading restarts at zero.
        m_in.remove(0, m_pos);
        m_in += bytes;
    }
    m_pos = 0;
}

AnswerReader::Event AnswerReader::next()
{
    // The loop goes round only when a stage hands over without an event (chunk end, chunk size,
    // trailer lines).
    for (;;) {
        if (m_failed)
            return Event::Failed;
        const qsizetype available = m_in.size() - m_pos;
        switch (m_stage) {
        case Stage::StatusLine:
        case Stage::Headers:
            return readHead();
        case Stage::LengthBody:
            if (m_remaining == 0) {
                m_stage = Stage::Done;
                return Event::Done;
            }
            // Never beyond the body's end: with 100 remaining and 250 available, the piece is 100
            // bytes, and the rest stays buffered.
            return available == 0 ? Event::NeedMore : piece(std::min<qint64>(m_remaining, available));
        case Stage::ChunkData:
            if (m_remaining == 0) {
                m_stage = Stage::ChunkEnd;
                continue;
            }
            return available == 0 ? Event::NeedMore : piece(std::min<qint64>(m_remaining, available));
        case Stage::ChunkEnd:
            if (available < 2)
                return Event::NeedMore;
            if (m_in.at(m_pos) != '\r' || m_in.at(m_pos + 1) != '\n')
                return fail(u"Réponse illisible (découpage en morceaux)"_s);
            m_pos += 2;
            m_stage = Stage::ChunkSize;
            continue;
        case Stage::ChunkSize:
            if (const std::optional<Event> event = readChunkSize())
                return *event;
            continue;
        case Stage::Trailers: {
            // The trailers are not read; they count towards the head's bound.
            const qsizetype end = m_in.indexOf("\r\n", m_pos);
            if (end < 0)
                return m_headBytes + available > maxHeadBytes ? fail(u"Réponse illisible (en-tête trop long)"_s)
                                                              : Event::NeedMore;
            m_headBytes += end + 2 - m_pos;
            const bool last = end == m_pos;
            m_pos = end + 2;
            if (m_headBytes > maxHeadBytes)
                return fail(u"Réponse illisible (en-tête trop long)"_s);
            if (last) {
                m_stage = Stage::Done;
                return Event::Done;
            }
            continue;
        }
        case Stage::UntilClose:
            return available == 0 ? Event::NeedMore : piece(available);
        case Stage::Done:
            return Event::Done;
        }
    }
}

// A clean close ends only a body read until close. Any other unfinished stage fails, with wording
// that depends on whether any byte ever arrived.
AnswerReader::Event AnswerReader::closed(bool clean)
{
    if (m_failed)
        return Event::Failed;
    if (m_stage == Stage::Done)
        return Event::Done;
    if (m_stage == Stage::UntilClose && clean) {
        m_stage = Stage::Done;
        return Event::Done;
    }
    if (!m_anyByte)
        return fail(u"La connexion a été fermée par le serveur sans réponse"_s);
    return fail(u"La connexion a été coupée avant la fin de la réponse"_s);
}

AnswerReader::Event AnswerReader::readHead()
{
    for (;;) {
        const qsizetype end = m_in.indexOf("\r\n", m_pos);
        if (end < 0) {
            if (m_headBytes + (m_in.size() - m_pos) > maxHeadBytes)
                return fail(u"Réponse illisible (en-tête trop long)"_s);
            return Event::NeedMore;
        }
        const QByteArrayView line = QByteArrayView(m_in).sliced(m_pos, end - m_pos);
        // Each line counts with its CRLF against maxHeadBytes, across interim answers too, since
        // the count is never reset here.
        m_headBytes += end + 2 - m_pos;
        m_pos = end + 2;
        if (m_headBytes > maxHeadBytes)
            return fail(u"Réponse illisible (en-tête trop long)"_s);

        if (m_stage == Stage::StatusLine) {
            // "HTTP/1.1 200 OK": the version, three digits, and a reason that is not read.
            const bool shaped = (line.startsWith("HTTP/1.1 ") || line.startsWith("HTTP/1.0 ")) && line.size() >= 12
                && std::all_of(line.begin() + 9, line.begin() + 12, isDigit)
                && (line.size() == 12 || line.at(12) == ' ') && isSafeValue(line);
            // Only a well-shaped line yields a number. The 0 it otherwise gives fails the range
            // check, as would "099" or "600".
            const int status = shaped ? line.sliced(9, 3).toInt() : 0;
            if (status < 100 || status > 599)
                return fail(u"Réponse illisible (ligne d'état)"_s);
            m_status = status;
            // The minor version digit; HTTP/1.0 forbids transfer codings later on.
            m_version10 = line.at(7) == '0';
            m_headers.clear();
            m_stage = Stage::Headers;
            continue;
        }

        if (!line.isEmpty()) {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0 || !isToken(line.first(colon)) || !isSafeValue(line) || m_headers.size() >= maxHeaderCount)
                return fail(u"Réponse illisible (en-tête)"_s);
            m_headers.append({line.first(colon).toByteArray(), line.sliced(colon + 1).trimmed().toByteArray()});
            continue;
        }

        // The end of the head. An interim answer ("100 Continue") is followed by the real one.
        if (m_status < 200) {
            // A 101 answer fails. Any other 1xx head is skipped, and the next status line is read.
            if (m_status == 101)
                return fail(u"Réponse illisible (changement de protocole)"_s);
            m_stage = Stage::StatusLine;
            continue;
        }
        return endOfHead();
    }
}

// Body framing, in this order: none (no body expected, 204 or 304), then Transfer-Encoding, then
// Content-Length, else read until close.
AnswerReader::Event AnswerReader::endOfHead()
{
    QList<QByteArrayView> lengths;
    QByteArray codings;
    for (const auto &[name, value] : std::as_const(m_headers)) {
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            lengths.append(value);
        else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0)
            codings += (codings.isEmpty() ? "" : ",") + value;
    }
    // HTTP/1.0 has no transfer codings: such an answer is framed in a way this client cannot be sure of.
    if (!codings.isEmpty() && m_version10)
        return fail(u"Réponse illisible (codage de transfert)"_s);

    if (m_noBodyExpected || m_status == 204 || m_status == 304) {
        m_stage = Stage::Done;
    } else if (!codings.isEmpty()) {
        // Only a final "chunked" coding gives chunks: "gzip,chunked" is chunked, while
        // "chunked,gzip" is read until close.
        const QByteArray last = codings.split(',').constLast().trimmed().toLower();
        m_stage = last == "chunked" ? Stage::ChunkSize : Stage::UntilClose;
    } else if (!lengths.isEmpty()) {
        // Every Content-Length must be plain digits, at most 18 so toLongLong cannot overflow, and
        // all must be identical; "10" with "12" fails.
        for (const QByteArrayView value : std::as_const(lengths)) {
            const bool digits
                = !value.isEmpty() && value.size() <= 18 && std::all_of(value.begin(), value.end(), isDigit);
            if (!digits || value != lengths.constFirst())
                return fail(u"Réponse illisible (longueur)"_s);
        }
        m_announced = lengths.constFirst().toLongLong();
        if (m_announced > m_bodyLimit)
            return fail(u"Réponse trop volumineuse"_s);
        m_remaining = m_announced;
        m_stage = Stage::LengthBody;
    } else {
        m_stage = Stage::UntilClose;
    }
    m_headRead = true;
    return Event::Head;
}

std::optional<AnswerReader::Event> AnswerReader::readChunkSize()
{
    const qsizetype end = m_in.indexOf("\r\n", m_pos);
    // Without its end, the line may still be waiting for the line feed after a carriage return already here.
    if (end < 0)
        return m_in.size() - m_pos > maxChunkLine + 1 ? fail(u"Réponse illisible (découpage en morceaux)"_s)
                                                      : Event::NeedMore;
    const QByteArrayView line = QByteArrayView(m_in).sliced(m_pos, end - m_pos);
    m_pos = end + 2;
    // Hex digits, then nothing or an extension (which is not read) after optional blanks.
    qsizetype digits = 0;
    qint64 size = 0;
    // Digits beyond maxChunkSizeDigits are counted but not added to size, so the shape check
    // refuses them without overflowing the sum.
    while (digits < line.size() && hexValue(line.at(digits)) >= 0) {
        if (digits < maxChunkSizeDigits)
            size = size * 16 + hexValue(line.at(digits));
        ++digits;
    }
    qsizetype rest = digits;
    while (rest < line.size() && (line.at(rest) == ' ' || line.at(rest) == '\t'))
        ++rest;
    // After the digits comes nothing at all, or optional blanks and then ';'. "a;ext" gives size
    // 10, while "1A " with a trailing blank fails.
    const bool shaped = digits > 0 && digits <= maxChunkSizeDigits && line.size() <= maxChunkLine
        && (rest == line.size() ? rest == digits : line.at(rest) == ';');
    if (!shaped)
        return fail(u"Réponse illisible (découpage en morceaux)"_s);
    // The limit bounds all chunks together: what is still allowed is the limit minus the bytes
    // already received.
    if (size > m_bodyLimit - m_received)
        return fail(u"Réponse trop volumineuse"_s);
    m_remaining = size;
    m_stage = size == 0 ? Stage::Trailers : Stage::ChunkData;
    return std::nullopt;
}

AnswerReader::Event AnswerReader::piece(qint64 length)
{
    if (length > m_bodyLimit - m_received)
        return fail(u"Réponse trop volumineuse"_s);
    // A piece that is the whole buffer is moved out rather than copied.
    if (m_pos == 0 && length == m_in.size()) {
        m_piece = std::exchange(m_in, {});
    } else {
        m_piece = m_in.mid(m_pos, qsizetype(length));
        m_pos += qsizetype(length);
    }
    if (m_pos >= m_in.size()) {
        m_in.clear();
        m_pos = 0;
    }
    // A body read until close has no remaining count to lower.
    if (m_stage != Stage::UntilClose)
        m_remaining -= length;
    m_received += length;
    return Event::Body;
}

// From here on next() and closed() return Failed, and the buffered bytes are dropped.
AnswerReader::Event AnswerReader::fail(const QString &text)
{
    m_failed = true;
    m_error = text;
    m_stage = Stage::Done;
    m_in.clear();
    m_pos = 0;
    return Event::Failed;
}

} // namespace api
