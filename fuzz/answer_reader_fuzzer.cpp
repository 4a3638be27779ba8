// Arbitrary bytes as what a server sends back, read by the answer reader. The first byte chooses how: bit 0 a HEAD
// request, bit 1 a connection that ends unclean, bits 2-5 the body limit (64 bytes << n); the rest is the answer.
// Read whole, or in pieces of the sizes the bytes themselves give, the answer must come to the same head, the same
// end and, when it ends well, the same body, and never pass its bounds.

#include "services/answer_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Outcome
{
    int heads = 0;
    int status = 0;
    HeaderList headers;
    qint64 announced = -1;
    QByteArray body;
    api::AnswerReader::Event end = api::AnswerReader::Event::NeedMore;
    QString error;

    bool operator==(const Outcome &) const = default;
};

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

// Reads what the reader can from the bytes it was given; true once it has ended.
bool drain(api::AnswerReader &reader, Outcome &outcome, qint64 limit)
{
    using Event = api::AnswerReader::Event;
    for (;;) {
        const Event event = reader.next();
        switch (event) {
        case Event::NeedMore:
            return false;
        case Event::Head:
            ++outcome.heads;
            check(outcome.heads == 1, "a second head");
            outcome.status = reader.status();
            check(outcome.status >= 200 && outcome.status <= 599, "a final status out of range");
            outcome.headers = reader.headers();
            outcome.announced = reader.announcedLength();
            check(outcome.announced <= limit, "an announced length over the limit");
            break;
        case Event::Body: {
            check(outcome.heads == 1, "a body before the head");
            const QByteArray piece = reader.takePiece();
            check(!piece.isEmpty(), "an empty piece");
            outcome.body += piece;
            check(outcome.body.size() <= limit, "a body over the limit");
            check(reader.bodyReceived() == outcome.body.size(), "the count of body bytes is wrong");
            break;
        }
        case Event::Done:
        case Event::Failed:
            outcome.end = event;
            outcome.error = reader.error();
            check((event == Event::Failed) == !outcome.error.isEmpty(), "a failure without a reason");
            check(event == Event::Failed || outcome.heads == 1, "done without a head");
            check(reader.next() == event, "the end changed");
            return true;
        }
    }
}

Outcome read(QByteArrayView answer, bool head, bool clean, qint64 limit, QByteArrayView cuts)
{
    api::AnswerReader reader(head, limit);
    Outcome outcome;
    qsizetype at = 0;
    qsizetype cut = 0;
    bool ended = false;
    while (!ended && at < answer.size()) {
        // Pieces of 1 to 256 bytes, their sizes taken in turn from `cuts`; the whole at once without cuts.
        const qsizetype size
            = cuts.isEmpty() ? answer.size() : 1 + static_cast<unsigned char>(cuts[cut++ % cuts.size()]);
        const QByteArrayView piece = answer.sliced(at, std::min(size, answer.size() - at));
        at += piece.size();
        reader.add(piece.toByteArray());
        ended = drain(reader, outcome, limit);
    }
    if (!ended) {
        outcome.end = reader.closed(clean);
        outcome.error = reader.error();
        check(outcome.end == api::AnswerReader::Event::Done || outcome.end == api::AnswerReader::Event::Failed,
              "no end after the close");
        check(outcome.end == api::AnswerReader::Event::Failed || outcome.heads == 1, "done without a head");
    }
    // What came before a failure is thrown away, and how much of it came depends on the pieces.
    if (outcome.end == api::AnswerReader::Event::Failed)
        outcome.body.clear();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned flags = data[0];
    const bool head = flags & 1;
    const bool clean = !(flags & 2);
    const qint64 limit = qint64(64) << ((flags >> 2) & 15);
    const QByteArrayView answer(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const Outcome whole = read(answer, head, clean, limit, {});
    const Outcome inPieces = read(answer, head, clean, limit, answer);
    check(whole == inPieces, "read whole and in pieces, the answer differs");
    return 0;
}
