// Decoding a 10,000-order list answer into records (from a parsed document with readRequiredList, and element by
// element from the bytes with readListAnswer), beside
//  - the fair floor: a DOM parse by one parser kept across iterations (as the application's element-by-element
//    reading keeps its own), plus one QString made from every string and number of the answer;
//  - the same floor with a fresh parser for every iteration, which pays for mapping a parser as large as the whole
//    answer each time (what readRequiredList's whole-document path pays too), for reference;
//  - a DOM parse of the same bytes by nlohmann-json alone.
// The repetitions of all of them are interleaved in a random order, so that the state of the machine and of the
// allocator after one benchmark does not favour the next. After the run, the ratios are printed against their
// targets (decoding at most 1.3x the fair floor, at most 0.4x the nlohmann-json parse).

#include "answer_generator.h"
#include "models/order.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include <malloc.h>

namespace {

const std::string &ordersAnswer()
{
    static const std::string answer = benchdata::ordersAnswer(10000);
    return answer;
}

void collectTexts(json::Element value, QList<QString> &texts)
{
    switch (value.type()) {
    case simdjson::dom::element_type::OBJECT: {
        const json::Object object = value;
        for (auto field : object)
            collectTexts(field.value, texts);
        break;
    }
    case simdjson::dom::element_type::ARRAY: {
        const simdjson::dom::array array = value;
        for (json::Element element : array)
            collectTexts(element, texts);
        break;
    }
    case simdjson::dom::element_type::STRING: {
        const std::string_view text = value.get_string().value_unsafe();
        texts.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
        break;
    }
    case simdjson::dom::element_type::INT64:
        texts.append(QString::number(value.get_int64().value_unsafe()));
        break;
    case simdjson::dom::element_type::UINT64:
        texts.append(QString::number(value.get_uint64().value_unsafe()));
        break;
    case simdjson::dom::element_type::DOUBLE: {
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value.get_double().value_unsafe());
        static_cast<void>(ec);
        texts.append(QString::fromLatin1(buffer, end - buffer));
        break;
    }
    case simdjson::dom::element_type::BOOL:
    case simdjson::dom::element_type::NULL_VALUE:
        break;
    }
}

void decodeOrders(benchmark::State &state)
{
    const std::string &answer = ordersAnswer();
    for (auto _ : state) {
        const json::Document document(answer);
        QList<Order> orders = json::readRequiredList<Order>(document.object(), "orders");
        benchmark::DoNotOptimize(orders.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(answer.size()));
}

void decodeOrdersFromBytes(benchmark::State &state)
{
    const std::string &answer = ordersAnswer();
    for (auto _ : state) {
        QList<Order> orders = json::readListAnswer<Order>(answer, "orders");
        benchmark::DoNotOptimize(orders.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(answer.size()));
}

// One QString from every string and number under `root`; `count` is the number of the previous iteration.
void floorTexts(json::Element root, std::size_t &count)
{
    QList<QString> texts;
    texts.reserve(qsizetype(count));
    collectTexts(root, texts);
    count = std::size_t(texts.size());
    benchmark::DoNotOptimize(texts.data());
}

void floorReusedParser(benchmark::State &state)
{
    const std::string &answer = ordersAnswer();
    simdjson::dom::parser parser(answer.size());
    if (parser.allocate(answer.size(), json::maxDepth) != simdjson::SUCCESS)
        state.SkipWithError("cannot allocate");
    std::size_t count = 0;
    for (auto _ : state) {
        json::Element root;
        if (parser.parse(answer.data(), answer.size(), true).get(root) != simdjson::SUCCESS)
            state.SkipWithError("not JSON");
        floorTexts(root, count);
    }
    state.counters["texts"] = double(count);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(answer.size()));
}

void floorFreshParser(benchmark::State &state)
{
    const std::string &answer = ordersAnswer();
    std::size_t count = 0;
    for (auto _ : state) {
        const json::Document document(answer);
        floorTexts(document.root(), count);
    }
    state.counters["texts"] = double(count);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(answer.size()));
}

void simdjsonParseOnly(benchmark::State &state)
{
    const std::string &answer = ordersAnswer();
    for (auto _ : state) {
        const json::Document document(answer);
        benchmark::DoNotOptimize(document.root());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(answer.size()));
}

// For reference: the parse alone with one parser kept across iterations, whose memory is then already mapped.
void simdjsonParseReusedParser(benchmark::State &state)
{
    const std::string &answer = ordersAnswer();
    simdjson::dom::parser parser(answer.size());
    if (parser.allocate(answer.size(), json::maxDepth) != simdjson::SUCCESS)
        state.SkipWithError("cannot allocate");
    for (auto _ : state) {
        json::Element root;
        if (parser.parse(answer.data(), answer.size(), true).get(root) != simdjson::SUCCESS)
            state.SkipWithError("not JSON");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(answer.size()));
}

void nlohmannParse(benchmark::State &state)
{
    const std::string &answer = ordersAnswer();
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(answer);
        benchmark::DoNotOptimize(document.size());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(answer.size()));
}

BENCHMARK(decodeOrders)
    ->Name("orders/records")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(decodeOrdersFromBytes)
    ->Name("orders/records_from_bytes")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(floorReusedParser)
    ->Name("orders/floor_reused_parser")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(floorFreshParser)
    ->Name("orders/floor_fresh_parser")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(simdjsonParseOnly)
    ->Name("orders/simdjson_parse")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(simdjsonParseReusedParser)
    ->Name("orders/simdjson_parse_reused_parser")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(nlohmannParse)
    ->Name("orders/nlohmann_parse")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Shows the usual table and keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    // Keep freed memory in the process between iterations, as a long-running application does, so that the figures
    // are the work of decoding rather than the kernel handing out fresh pages (very slow on virtual machines). The
    // parser of a whole document is larger than any threshold and still gets fresh pages each time.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // Repetitions interleaved unless the command line says otherwise.
    std::vector<char *> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(argv + 1, argv + argc, [](const char *argument) {
            return std::strncmp(argument, "--benchmark_enable_random_interleaving", 38) == 0;
        }))
        arguments.insert(arguments.begin() + 1, interleave);
    argc = int(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("answer: %.1f MB, 10000 orders\n", double(ordersAnswer().size()) / 1e6);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto time = [&](const char *name) {
        auto found = reporter.m_times.find(name);
        return found == reporter.m_times.end() ? 0.0 : found->second;
    };
    const double fairFloor = time("orders/floor_reused_parser");
    const double freshFloor = time("orders/floor_fresh_parser");
    const double nlohmann = time("orders/nlohmann_parse");
    for (const char *name : {"orders/records", "orders/records_from_bytes"}) {
        const double records = time(name);
        if (records > 0 && fairFloor > 0)
            std::printf("%-26s / floor (reused parser) = %.2f (target <= 1.30)\n", name, records / fairFloor);
        if (records > 0 && freshFloor > 0)
            std::printf("%-26s / floor (fresh parser)  = %.2f (for reference)\n", name, records / freshFloor);
        if (records > 0 && nlohmann > 0)
            std::printf("%-26s / nlohmann parse        = %.2f (target <= 0.40)\n", name, records / nlohmann);
    }
    return 0;
}
