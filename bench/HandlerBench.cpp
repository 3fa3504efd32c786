// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one conversion click, beside the least work the same conversion can
// be done with and beside the way a Qt programmer would write it; and how the
// cost grows with the length of a field text.
//
// Every benchmark runs a click again and again on the same field texts. The
// inputs are valid, so each click converts and writes its results, and the
// texts it reads are the same on every run (a valid click changes no input).

#include "bench/BareConversion.h"
#include "bench/QLocaleForm.h"
#include "logic/Fields.h"
#include "logic/Form1.h"

#include <benchmark/benchmark.h>

#include <QLocale>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using logic::Field;

constexpr int kRepetitions = 5;

// The example position of the program's description: 23° 30' 15,5'' and
// 38° 0' 0''; and 23,51 / 38,25 for the way back.
constexpr std::array<std::pair<Field, std::u16string_view>, 8> kDmsInputs{{
    {Field::a, u"23"}, {Field::b, u"30"}, {Field::c, u"15"}, {Field::d, u"0,5"},
    {Field::a2, u"38"}, {Field::b2, u"0"}, {Field::c2, u"0"}, {Field::d2, u"0"},
}};
constexpr std::array<std::string_view, 8> kDmsAscii{"23", "30", "15", "0.5", "38", "0", "0", "0"};
constexpr std::array<std::pair<Field, std::u16string_view>, 2> kDecimalInputs{{
    {Field::f, u"23,51"}, {Field::f2, u"38,25"},
}};
constexpr std::array<std::string_view, 2> kDecimalAscii{"23.51", "38.25"};

template <std::size_t N>
void fill(logic::FieldModel& fields, const std::array<std::pair<Field, std::u16string_view>, N>& inputs)
{
    for (const auto& [field, text] : inputs)
        fields.setText(field, std::u16string(text));
}

template <std::size_t N>
void fill(bench::QLocaleForm& form, const std::array<std::pair<Field, std::u16string_view>, N>& inputs)
{
    for (const auto& [field, text] : inputs)
        form.text(field) = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QLocale greek() { return QLocale(QLocale::Greek, QLocale::Greece); }

// --- one click -------------------------------------------------------------

void Command1_Click(benchmark::State& state)
{
    logic::MemoryFields fields;
    fill(fields, kDmsInputs);
    logic::Form1 form(fields, u',');
    for (auto _ : state)
        form.Command1_Click();
}

void Command1_Floor(benchmark::State& state)
{
    std::array<bench::Buffer, 2> out{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::bareDmsToDecimal(kDmsAscii, out));
        benchmark::ClobberMemory();
    }
}

void Command1_QLocale(benchmark::State& state)
{
    bench::QLocaleForm form(greek());
    fill(form, kDmsInputs);
    for (auto _ : state)
        form.command1();
}

void Command2_Click(benchmark::State& state)
{
    logic::MemoryFields fields;
    fill(fields, kDecimalInputs);
    logic::Form1 form(fields, u',');
    for (auto _ : state)
        form.Command2_Click();
}

void Command2_Floor(benchmark::State& state)
{
    std::array<bench::Buffer, 8> out{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::bareDecimalToDms(kDecimalAscii, out));
        benchmark::ClobberMemory();
    }
}

void Command2_QLocale(benchmark::State& state)
{
    bench::QLocaleForm form(greek());
    fill(form, kDecimalInputs);
    for (auto _ : state)
        form.command2();
}

// --- long texts --------------------------------------------------------------

// A valid decimal degree of the given length: "23,51" and then zeros, so that
// the click reads, checks and parses every character and still converts.
std::u16string longDecimal(std::size_t length)
{
    std::u16string text = u"23,51";
    text.resize(std::max(length, text.size()), u'0');
    return text;
}

// f is read three times by Command2_Click (empty test, numeric test, value).
void Command2_Click_LongTextInF(benchmark::State& state)
{
    logic::MemoryFields fields;
    fill(fields, kDecimalInputs);
    fields.setText(Field::f, longDecimal(static_cast<std::size_t>(state.range(0))));
    logic::Form1 form(fields, u',');
    for (auto _ : state)
        form.Command2_Click();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// No handler reads w; Command1_Click only overwrites it with its result. A
// long text there costs only its release when the result replaces it, so the
// text is put back before every click, and only the click is timed, by the
// benchmark itself: pausing Google Benchmark's timer costs more than a click,
// and subtracting that cost measured apart left figures below zero.
void Command1_Click_LongTextInW(benchmark::State& state)
{
    logic::MemoryFields fields;
    fill(fields, kDmsInputs);
    const std::u16string text = longDecimal(static_cast<std::size_t>(state.range(0)));
    logic::Form1 form(fields, u',');
    for (auto _ : state) {
        fields.setText(Field::w, text);
        const auto start = std::chrono::steady_clock::now();
        form.Command1_Click();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

constexpr std::array<std::int64_t, 3> kLengths{1'000, 100'000, 10'000'000};

void registerAll()
{
    using Fn = void (*)(benchmark::State&);
    const std::array<std::pair<const char*, Fn>, 6> perClick{{
        {"Command1_Click", &Command1_Click}, {"Command1_Floor", &Command1_Floor},
        {"Command1_QLocale", &Command1_QLocale}, {"Command2_Click", &Command2_Click},
        {"Command2_Floor", &Command2_Floor}, {"Command2_QLocale", &Command2_QLocale},
    }};
    for (const auto& [name, fn] : perClick) {
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kNanosecond)
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly(true);
    }
    auto* inF = benchmark::RegisterBenchmark("Command2_Click_LongTextInF", &Command2_Click_LongTextInF);
    for (std::int64_t length : kLengths)
        inF->Arg(length);
    inF->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

    // Putting the text back takes time of its own: a fixed count of clicks
    // keeps the longest text to a few seconds.
    for (std::int64_t length : kLengths) {
        benchmark::RegisterBenchmark("Command1_Click_LongTextInW", &Command1_Click_LongTextInW)
            ->Arg(length)
            ->Iterations(std::clamp<std::int64_t>(200'000'000 / length, 50, 20'000))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly(true);
    }
}

// --- the figures the goals are about ------------------------------------------

// Keeps the median time per click of every benchmark, in nanoseconds: the
// time the benchmark measured itself where it did, else the CPU time.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    explicit SummaryReporter(OutputOptions options)
        : ConsoleReporter(options)
    {
    }

    // A run that failed or was skipped has no times to keep. Google
    // Benchmark 1.8 replaced the flag error_occurred (1.7, Debian 12) with
    // the reason skipped (1.9, Debian 13), 0 for a run that went ahead.
    template <class R>
    static bool carriesNoTimes(const R& run)
    {
        if constexpr (requires { run.skipped; })
            return run.skipped != decltype(run.skipped) {};
        else
            return run.error_occurred;
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown = runs;
        for (Run& run : shown) {
            // Google Benchmark takes the standard deviation as the square root
            // of a difference of two sums, which rounding can make slightly
            // negative when the repetitions hardly differ: the true figure is 0.
            if (run.run_type == Run::RT_Aggregate && std::isnan(run.real_accumulated_time))
                run.real_accumulated_time = 0;
            if (run.run_type == Run::RT_Aggregate && std::isnan(run.cpu_accumulated_time))
                run.cpu_accumulated_time = 0;
        }
        ConsoleReporter::ReportRuns(shown);
        for (const Run& run : shown) {
            if (carriesNoTimes(run))
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            std::string key = run.run_name.function_name;
            if (!run.run_name.args.empty())
                key += "/" + run.run_name.args;
            const bool manual = run.run_name.time_type == "manual_time";
            const double time = manual ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            m_ns[key] = time / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
        }
    }

    double ns(const std::string& key) const
    {
        const auto it = m_ns.find(key);
        return it == m_ns.end() ? 0.0 : it->second;
    }

    bool has(const std::string& key) const { return m_ns.count(key) != 0; }

private:
    std::map<std::string, double> m_ns;
};

// Colour as Google Benchmark's own reporter would have it
// (--benchmark_color=auto|true|false, auto by default): only on a terminal.
benchmark::ConsoleReporter::OutputOptions outputOptions(int argc, char** argv)
{
    std::string color = "auto";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        constexpr std::string_view flag = "--benchmark_color=";
        if (arg.substr(0, flag.size()) == flag)
            color = std::string(arg.substr(flag.size()));
    }
    bool useColor = false;
    if (color == "auto") {
        const char* term = std::getenv("TERM");
        useColor = isatty(STDOUT_FILENO) && term && std::string_view(term) != "dumb";
    } else {
        useColor = color == "true" || color == "yes" || color == "1";
    }
    return useColor ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
}

// Prints the figures and whether each goal is met; returns the number missed.
int printSummary(const SummaryReporter& r)
{
    int missed = 0;
    auto verdict = [&missed](bool met) {
        missed += met ? 0 : 1;
        return met ? "MET" : "MISSED";
    };
    std::printf("\nHandler cost per click (median CPU time of %d repetitions):\n", kRepetitions);
    std::printf("  %-15s %12s %12s %12s %15s %17s\n", "", "handler", "floor", "QLocale way",
                "handler/floor", "handler/QLocale");
    for (const char* click : {"Command1", "Command2"}) {
        const std::string name(click);
        if (!r.has(name + "_Click") || !r.has(name + "_Floor") || !r.has(name + "_QLocale"))
            continue;
        const double handler = r.ns(name + "_Click");
        const double floor = r.ns(name + "_Floor");
        const double qt = r.ns(name + "_QLocale");
        std::printf("  %-15s %9.0f ns %9.0f ns %9.0f ns %15.2f %17.2f\n", (name + "_Click").c_str(),
                    handler, floor, qt, handler / floor, handler / qt);
        std::printf("  goal: %s handler/floor <= 2.00: %.3f  %s\n", click, handler / floor,
                    verdict(handler <= 2 * floor));
        std::printf("  goal: %s handler/QLocale < 1.00: %.3f  %s\n", click, handler / qt,
                    verdict(handler < qt));
    }

    auto scale = [&r](const char* title, const std::string& name) {
        for (std::int64_t length : kLengths) {
            if (!r.has(name + "/" + std::to_string(length)))
                return;
        }
        std::printf("\n%s\n", title);
        std::printf("  %12s %14s %14s\n", "length", "per click", "per character");
        for (std::int64_t length : kLengths) {
            const double ns = r.ns(name + "/" + std::to_string(length));
            std::printf("  %12lld %11.1f us %11.3f ns\n", static_cast<long long>(length), ns / 1e3,
                        ns / static_cast<double>(length));
        }
        const double small = r.ns(name + "/" + std::to_string(kLengths.front()));
        const double large = r.ns(name + "/" + std::to_string(kLengths.back()));
        std::printf("  10 M / 1 k characters: %.0f times the time for %.0f times the text\n", large / small,
                    static_cast<double>(kLengths.back() / kLengths.front()));
    };
    scale("Command2_Click with a long valid text in f (read once, parsed once):",
          "Command2_Click_LongTextInF");
    scale("Command1_Click with a long text in w (never read; released when the result replaces it;\n"
          "the click alone timed):",
          "Command1_Click_LongTextInW");
    if (missed > 0)
        std::printf("\nhandler_bench: %d goal%s MISSED\n", missed, missed == 1 ? "" : "s");
    return missed;
}

// The benchmarks mean nothing if the three ways do not compute the same texts.
bool sameResults()
{
    logic::MemoryFields fields;
    fill(fields, kDmsInputs);
    fill(fields, kDecimalInputs);
    logic::Form1 form(fields, u',');
    form.Command1_Click();
    form.Command2_Click();

    bench::QLocaleForm qt(greek());
    fill(qt, kDmsInputs);
    fill(qt, kDecimalInputs);
    qt.command1();
    qt.command2();

    std::array<bench::Buffer, 2> bare1{};
    std::array<bench::Buffer, 8> bare2{};
    bench::bareDmsToDecimal(kDmsAscii, bare1);
    bench::bareDecimalToDms(kDecimalAscii, bare2);

    bool same = true;
    auto check = [&same](Field field, const std::u16string& handler, const QString& viaQt, const char* bare) {
        const QString fromHandler = QString::fromStdU16String(handler);
        QString fromBare = QString::fromLatin1(bare);
        fromBare.replace(u'.', u',').replace(QStringLiteral("e-"), QStringLiteral("E-"));
        QString fromQt = viaQt;
        fromQt.replace(QStringLiteral("e-"), QStringLiteral("E-"));
        if (fromHandler != fromQt || fromHandler != fromBare) {
            std::fprintf(stderr, "field %s: handler \"%s\", QLocale \"%s\", floor \"%s\"\n",
                         QString::fromStdU16String(std::u16string(logic::info(field).name)).toUtf8().constData(),
                         fromHandler.toUtf8().constData(), viaQt.toUtf8().constData(), bare);
            same = false;
        }
    };
    check(Field::e, fields.text(Field::e), qt.text(Field::e), bare1[0].data());
    check(Field::w, fields.text(Field::w), qt.text(Field::w), bare1[1].data());
    constexpr std::array<Field, 8> outputs{Field::g, Field::h, Field::i, Field::j,
                                           Field::g2, Field::h2, Field::i2, Field::j2};
    for (std::size_t n = 0; n < outputs.size(); ++n)
        check(outputs[n], fields.text(outputs[n]), qt.text(outputs[n]), bare2[n].data());
    return same;
}

} // namespace

int main(int argc, char** argv)
{
    if (!sameResults()) {
        std::fprintf(stderr, "handler_bench: the three ways disagree; not measuring\n");
        return 2;
    }
    registerAll();
    const auto options = outputOptions(argc, argv); // before Initialize takes the flags out
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    SummaryReporter reporter(options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return printSummary(reporter) > 0 ? 1 : 0;
}
