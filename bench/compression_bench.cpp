// Which raw deflate to put behind the XLSX writer: every candidate compresses the XML parts of three
// workbooks the kit writes (1M numbers, 1M strings of which half repeat, and a mixed table of 1M cells),
// part by part as a ZIP writer would. The table at the end gives, per candidate and workload, the wall
// time, the processor time of all threads, the compressed size, and that size against zlib at its
// default level, which is what libxlsxwriter uses: the fastest candidate within 10% of that size on every
// workload is the one to choose.
//
// The parallel zlib candidates compress fixed chunks independently (each primed with the 32 KiB before
// it) and end every chunk but the last with a sync flush, so the pieces join on a byte boundary: the
// bytes depend on the chunk size only, never on the thread count. The kit's own deflate does the same in
// 1 MiB chunks while its caller goes on feeding it. Before the table: whether libdeflate's separately
// compressed chunks can be joined, the whole package through the kit's ZIP writer against today's libzip
// path, and three CRC-32 implementations.
#include <benchmark/benchmark.h>
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <kit/book.h>
#include <kit/factory.h>
#include <kit/sheet.h>
#include <libdeflate.h>
#include <sys/resource.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "kit_book.h"
#include "xlsx/parallel_deflate.h"
#include "xlsx/zip_archive.h"
#include "xlsx/zip_writer.h"

namespace hqbench {
namespace {

using Bytes = std::vector<uint8_t>;

struct Part {
    std::string name;
    std::string data;
};

// ---- the workloads: XML parts of workbooks the kit writes ----

std::vector<Part> PartsOf(kit::IBookT& book) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!book.SaveRaw(&data, &size)) throw std::runtime_error("save: " + std::string(book.ErrorMessage()));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (archive == nullptr) throw std::runtime_error("the saved package does not open");
    std::vector<Part> parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        Part part{stat.name, std::string(stat.size, '\0')};
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (file == nullptr ||
            zip_fread(file, part.data.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
            throw std::runtime_error("a part of the saved package does not read");
        zip_fclose(file);
        parts.push_back(std::move(part));
    }
    zip_close(archive);
    return parts;
}

std::u16string Text(const char* format, int value) {
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    return std::u16string(buffer, buffer + length);
}

void Check(bool ok, kit::IBookT& book) {
    if (!ok) throw std::runtime_error("write: " + std::string(book.ErrorMessage()));
}

std::vector<Part> NumbersParts() {
    BookWithSheet made = NewXmlBookWithSheet(u"Numbers");
    Check(made.sheet != nullptr && WriteNumbers(*made.sheet), *made.book);
    return PartsOf(*made.book);
}

// 1M string cells over 500,000 distinct texts: each text twice, the second time half a sheet later.
std::vector<Part> StringsParts() {
    constexpr int kDistinct = 500000;
    BookWithSheet made = NewXmlBookWithSheet(u"Strings");
    Check(made.sheet != nullptr, *made.book);
    const std::vector<std::u16string> texts = DistinctStrings(kDistinct);
    for (int32_t i = 0; i < 2 * kDistinct; ++i) {
        const std::u16string& text = texts[static_cast<size_t>(i % kDistinct)];
        Check(made.sheet->WriteStr(i / 10, i % 10, text.c_str(), nullptr, kit::CellType::String), *made.book);
    }
    return PartsOf(*made.book);
}

// A table of 200,000 rows: id, customer name, one of twelve categories, an amount in cents, a date.
std::vector<Part> MixedParts() {
    constexpr int32_t kRows = 200000;
    static const char16_t* const kCategories[] = {u"Hardware", u"Software", u"Services", u"Training",
                                                  u"Support",  u"Licences", u"Travel",   u"Catering",
                                                  u"Rent",     u"Energy",   u"Freight",  u"Other"};
    BookWithSheet made = NewXmlBookWithSheet(u"Orders");
    kit::ISheetT& sheet = *made.sheet;
    for (int32_t row = 0; row < kRows; ++row) {
        const std::u16string customer = Text("Customer %06d", row % 40000);
        Check(sheet.WriteNum(row, 0, row + 1, nullptr) &&
                  sheet.WriteStr(row, 1, customer.c_str(), nullptr, kit::CellType::String) &&
                  sheet.WriteStr(row, 2, kCategories[row % 12], nullptr, kit::CellType::String) &&
                  sheet.WriteNum(row, 3, (row * 7919 % 1000000) / 100.0, nullptr) &&
                  sheet.WriteNum(row, 4, 45000 + row % 3650, nullptr),
              *made.book);
    }
    return PartsOf(*made.book);
}

struct Workload {
    const char* name;
    std::vector<Part> (*make)();
};
const Workload kWorkloads[] = {{"numbers", NumbersParts}, {"strings", StringsParts}, {"mixed", MixedParts}};

const std::vector<Part>& Parts(const Workload& workload) {
    static std::map<std::string, std::vector<Part>> made;
    auto found = made.find(workload.name);
    if (found == made.end()) found = made.emplace(workload.name, workload.make()).first;
    return found->second;
}

// ---- the candidates: each compresses one part into raw deflate and returns its size ----

using Compressor = std::function<size_t(const std::string& input, Bytes& out)>;

Compressor Zlib(int level) {
    return [level](const std::string& input, Bytes& out) {
        z_stream stream{};
        if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
        out.resize(deflateBound(&stream, input.size()));
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream.avail_in = static_cast<uInt>(input.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        const int result = deflate(&stream, Z_FINISH);
        deflateEnd(&stream);
        if (result != Z_STREAM_END) throw std::runtime_error("zlib did not finish");
        return static_cast<size_t>(stream.total_out);
    };
}

Compressor Libdeflate(int level) {
    auto compressor = std::shared_ptr<libdeflate_compressor>(libdeflate_alloc_compressor(level),
                                                             libdeflate_free_compressor);
    return [compressor](const std::string& input, Bytes& out) {
        out.resize(libdeflate_deflate_compress_bound(compressor.get(), input.size()));
        const size_t size =
            libdeflate_deflate_compress(compressor.get(), input.data(), input.size(), out.data(), out.size());
        if (size == 0) throw std::runtime_error("libdeflate did not fit its bound");
        return size;
    };
}

Compressor Isal(int level) {
    static const uint32_t kLevelBuffer[] = {ISAL_DEF_LVL0_DEFAULT, ISAL_DEF_LVL1_DEFAULT,
                                            ISAL_DEF_LVL2_DEFAULT, ISAL_DEF_LVL3_DEFAULT};
    return [level](const std::string& input, Bytes& out) {
        std::vector<uint8_t> levelBuffer(kLevelBuffer[level]);
        isal_zstream stream;
        isal_deflate_init(&stream);
        stream.level = static_cast<uint32_t>(level);
        stream.level_buf = levelBuffer.data();
        stream.level_buf_size = static_cast<uint32_t>(levelBuffer.size());
        stream.end_of_stream = 1;
        out.resize(input.size() + input.size() / 8 + 1024);
        stream.next_in = reinterpret_cast<uint8_t*>(const_cast<char*>(input.data()));
        stream.avail_in = static_cast<uint32_t>(input.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uint32_t>(out.size());
        if (isal_deflate(&stream) != COMP_OK || stream.internal_state.state != ZSTATE_END)
            throw std::runtime_error("ISA-L did not finish");
        return static_cast<size_t>(stream.total_out);
    };
}

// pigz's way with zlib: fixed chunks compressed on `threads` threads and joined in order.
Compressor ParallelZlib(int level, size_t chunkSize, unsigned threads) {
    return [=](const std::string& input, Bytes& out) {
        const size_t chunks = std::max<size_t>(1, (input.size() + chunkSize - 1) / chunkSize);
        std::vector<Bytes> pieces(chunks);
        std::atomic<size_t> next{0};
        auto work = [&] {
            for (size_t i = next++; i < chunks; i = next++) {
                const size_t begin = i * chunkSize;
                const size_t end = std::min(input.size(), begin + chunkSize);
                z_stream stream{};
                deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
                if (begin > 0) {
                    const size_t window = std::min<size_t>(begin, 32768);
                    deflateSetDictionary(&stream,
                                         reinterpret_cast<const Bytef*>(input.data() + begin - window),
                                         static_cast<uInt>(window));
                }
                Bytes& piece = pieces[i];
                piece.resize(deflateBound(&stream, end - begin) + 16);
                stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data() + begin));
                stream.avail_in = static_cast<uInt>(end - begin);
                stream.next_out = piece.data();
                stream.avail_out = static_cast<uInt>(piece.size());
                deflate(&stream, i + 1 == chunks ? Z_FINISH : Z_SYNC_FLUSH);
                piece.resize(stream.total_out);
                deflateEnd(&stream);
            }
        };
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
        for (std::thread& thread : pool) thread.join();
        out.clear();
        for (const Bytes& piece : pieces) out.insert(out.end(), piece.begin(), piece.end());
        return out.size();
    };
}

// The kit's own chunked deflate, fed in 1 MiB pieces as the ZIP writer feeds it.
Compressor KitDeflate(unsigned threads) {
    return [threads](const std::string& input, Bytes& out) {
        out.clear();
        kit::xlsx::ParallelDeflater deflater({5, threads}, [&out](std::span<const uint8_t> bytes) {
            out.insert(out.end(), bytes.begin(), bytes.end());
        });
        const auto* bytes = reinterpret_cast<const uint8_t*>(input.data());
        for (size_t at = 0; at < input.size(); at += 1 << 20)
            deflater.Write({bytes + at, std::min<size_t>(1 << 20, input.size() - at)});
        deflater.Finish();
        return out.size();
    };
}

struct Candidate {
    std::string name;
    Compressor compress;
};

std::vector<Candidate> Candidates() {
    std::vector<Candidate> candidates;
    for (int level = 1; level <= 6; ++level)
        candidates.push_back({"zlib-" + std::to_string(level), Zlib(level)});
    for (int level = 1; level <= 6; ++level)
        candidates.push_back({"libdeflate-" + std::to_string(level), Libdeflate(level)});
    for (int level = 1; level <= 3; ++level)
        candidates.push_back({"isal-" + std::to_string(level), Isal(level)});
    candidates.push_back({"zlib-5-parallel-4x128K", ParallelZlib(5, 128 << 10, 4)});
    candidates.push_back({"zlib-5-chunks-1M-1-thread", ParallelZlib(5, 1 << 20, 1)});
    candidates.push_back({"zlib-5-parallel-4x1M", ParallelZlib(5, 1 << 20, 4)});
    for (unsigned threads : {1u, 2u, 4u})
        candidates.push_back({"kit-deflate-" + std::to_string(threads) + "-threads", KitDeflate(threads)});
    return candidates;
}

// The raw deflate stream is checked once per candidate and workload: it must inflate to the part.
void CheckInflates(const Bytes& compressed, size_t size, const std::string& original) {
    std::string back(original.size(), '\0');
    z_stream stream{};
    inflateInit2(&stream, -15);
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = reinterpret_cast<Bytef*>(back.data());
    stream.avail_out = static_cast<uInt>(back.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (result != Z_STREAM_END || back != original)
        throw std::runtime_error("the output does not inflate back");
}

struct Figures {
    double ms = 0;     // wall time
    double cpuMs = 0;  // processor time of every thread of the process
    double megabytes = 0;
};

double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}
std::map<std::string, std::map<std::string, Figures>>& Table() {  // workload -> candidate -> figures
    static std::map<std::string, std::map<std::string, Figures>> table;
    return table;
}

void BM_Compress(benchmark::State& state, const Workload* workload, Candidate candidate) {
    const std::vector<Part>& parts = Parts(*workload);
    Bytes out;
    size_t inputBytes = 0, outputBytes = 0;
    for (const Part& part : parts) {
        inputBytes += part.data.size();
        const size_t size = candidate.compress(part.data, out);
        CheckInflates(out, size, part.data);
        outputBytes += size;
    }
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) {
        for (const Part& part : parts) benchmark::DoNotOptimize(candidate.compress(part.data, out));
    }
    state.counters["cpu_all_ms"] = (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * inputBytes));
    state.counters["in_MB"] = inputBytes / kMegabyte;
    state.counters["out_MB"] = outputBytes / kMegabyte;
    Table()[workload->name][candidate.name].megabytes = outputBytes / kMegabyte;
}

// The whole package through the kit's ZIP writer into memory, on the machine's default thread count.
void BM_KitZipWriter(benchmark::State& state, const Workload* workload) {
    const std::vector<Part>& parts = Parts(*workload);
    size_t inputBytes = 0;
    for (const Part& part : parts) inputBytes += part.data.size();
    size_t archiveBytes = 0;
    for (auto _ : state) {
        kit::xlsx::MemorySink sink;
        kit::xlsx::ZipWriter zip(sink);
        for (const Part& part : parts) {
            zip.BeginEntry(part.name);
            for (size_t at = 0; at < part.data.size(); at += 1 << 20)
                zip.Write(std::string_view(part.data).substr(at, 1 << 20));
            zip.EndEntry();
        }
        zip.Finish();
        archiveBytes = sink.bytes().size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * inputBytes));
    state.counters["archive_MB"] = archiveBytes / kMegabyte;
}

// The same package through today's libzip path (zlib level 5, the whole parts in memory).
void BM_KitLibzip(benchmark::State& state, const Workload* workload) {
    const std::vector<Part>& parts = Parts(*workload);
    std::vector<kit::xlsx::ZipEntry> entries;
    size_t inputBytes = 0;
    for (const Part& part : parts) {
        entries.push_back({part.name, part.data});
        inputBytes += part.data.size();
    }
    size_t archiveBytes = 0;
    for (auto _ : state) archiveBytes = kit::xlsx::WriteZip(entries).size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * inputBytes));
    state.counters["archive_MB"] = archiveBytes / kMegabyte;
}

// CRC-32 of the largest numbers part, as a ZIP writer must compute it beside the deflate.
void BM_Crc32(benchmark::State& state, int which) {
    const std::string& data =
        Parts(kWorkloads[0]).back().data.size() > Parts(kWorkloads[0]).front().data.size()
            ? Parts(kWorkloads[0]).back().data
            : Parts(kWorkloads[0]).front().data;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    for (auto _ : state) {
        uint32_t crc = 0;
        if (which == 0) crc = static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(data.size())));
        if (which == 1) crc = libdeflate_crc32(0, bytes, data.size());
        if (which == 2) crc = crc32_gzip_refl(0, bytes, data.size());
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

// libdeflate compresses whole buffers only and always closes its output with a final block, so chunks it
// compresses apart cannot be joined into one stream: an inflater stops at the end of the first chunk.
void ReportLibdeflateChaining() {
    const std::string& data = Parts(kWorkloads[0]).back().data;
    const std::string first = data.substr(0, 1 << 20), second = data.substr(1 << 20, 1 << 20);
    Bytes a, b;
    const Compressor compress = Libdeflate(1);
    a.resize(compress(first, a));
    b.resize(compress(second, b));
    Bytes joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    std::string back(first.size() + second.size(), '\0');
    z_stream stream{};
    inflateInit2(&stream, -15);
    stream.next_in = joined.data();
    stream.avail_in = static_cast<uInt>(joined.size());
    stream.next_out = reinterpret_cast<Bytef*>(back.data());
    stream.avail_out = static_cast<uInt>(back.size());
    const int result = inflate(&stream, Z_FINISH);
    std::printf(
        "libdeflate per chunk: two 1 MiB chunks joined inflate to %lu bytes (%s), %u of %zu compressed bytes "
        "unread: %s\n\n",
        stream.total_out, result == Z_STREAM_END ? "end of stream after the first chunk" : "no end",
        stream.avail_in, joined.size(), stream.total_out == first.size() ? "it cannot chain" : "it chains");
    inflateEnd(&stream);
}

class TableReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            if (name.rfind("BM_Compress/", 0) != 0 || run.error_occurred) continue;
            // With repetitions the median stands for the candidate (it is reported after the runs).
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            const size_t slash = name.find('/', 12);
            const std::string workload = name.substr(12, slash - 12);
            const std::string candidate = name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
            Figures& figures = Table()[workload][candidate];
            figures.ms = run.GetAdjustedRealTime();
            auto cpu = run.counters.find("cpu_all_ms");
            if (cpu != run.counters.end()) figures.cpuMs = cpu->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-24s", "candidate");
        for (const Workload& workload : kWorkloads)
            std::printf(" | %-8s wall ms  cpu ms     MB  vs zlib-6", workload.name);
        std::printf(" | all within 10%%\n");
        std::vector<std::string> names;
        for (const auto& [candidate, figures] : Table()["numbers"]) names.push_back(candidate);
        for (const std::string& candidate : names) {
            std::printf("%-24s", candidate.c_str());
            bool within = true;
            for (const Workload& workload : kWorkloads) {
                auto& row = Table()[workload.name];
                const Figures& figures = row[candidate];
                const double ratio = figures.megabytes / row["zlib-6"].megabytes;
                within = within && ratio <= 1.10;
                std::printf(" | %8.1f %7.1f %7.2f %8.3f", figures.ms, figures.cpuMs, figures.megabytes,
                            ratio);
            }
            std::printf(" | %s\n", within ? "yes" : "no");
        }
    }
};

}  // namespace
}  // namespace hqbench

int main(int argc, char** argv) {
    using namespace hqbench;
    for (const Workload& workload : kWorkloads) {
        for (const Candidate& candidate : Candidates()) {
            benchmark::RegisterBenchmark(
                ("BM_Compress/" + std::string(workload.name) + "/" + candidate.name).c_str(), BM_Compress,
                &workload, candidate)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    for (const Workload& workload : kWorkloads) {
        benchmark::RegisterBenchmark(("BM_KitZipWriter/" + std::string(workload.name)).c_str(),
                                     BM_KitZipWriter, &workload)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_KitLibzip/" + std::string(workload.name)).c_str(), BM_KitLibzip,
                                     &workload)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_Crc32/zlib", BM_Crc32, 0)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Crc32/libdeflate", BM_Crc32, 1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Crc32/isal", BM_Crc32, 2)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ReportLibdeflateChaining();
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
