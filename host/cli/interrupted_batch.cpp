/*
 * Keeps everything an interrupted batch would tell ready as plain C strings, so that the signal
 * handler allocates nothing and only writes. beginInterruptibleBatch builds a Batch and publishes
 * it through the atomic pointer `current`; batchInputStarted and batchInputFinished then record
 * progress in it. Either endInterruptibleBatch or writeInterruptedBatch takes the pointer out by
 * an exchange, so one batch is not both freed and written. The list is written beside its final
 * place and renamed onto it, while the summary goes to standard error.
 */
#include "host/cli/interrupted_batch.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/binary_file.h"
#include "host/cli/removal_list.h"
#include "host/cli/written_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace varnel_cli {
namespace {

// The handler compares a stage with kStarted alone; it knows a finished input by its line in
// `finished`.
enum Stage : int { kNotStarted = 0, kStarted = 1, kFinished = 2 };

// Made whole before it is published and never freed while a signal may come:
// the handler reads it at any moment.
struct Batch {
  // The length of the four arrays below; an index at or past it is ignored by the functions that
  // record progress.
  size_t inputs = 0;
  char* list = nullptr;       // null without --written
  char* temporary = nullptr;  // beside it, renamed onto it once whole
  char* doneWord = nullptr;
  char** notStarted = nullptr;  // each input's line, by its stage
  char** interrupted = nullptr;
  // Null until the input finishes, then its whole line: a reader sees one or the other, never a
  // half-made text.
  std::atomic<char*>* finished = nullptr;
  std::atomic<int>* stages = nullptr;
  // Together with `failed` at most `inputs`, as an index that already has its finished line is not
  // counted again.
  std::atomic<size_t> done{0};
  std::atomic<size_t> failed{0};
};
std::atomic<Batch*> current{nullptr};

// A record with nothing but the input and its status; made while the batch is set up, because it
// allocates.
std::string statusLine(const std::string& input, const char* status) {
  FileRecord record;
  record.input = input;
  record.unfinished = status;
  return recordLine(record);
}

#ifdef _WIN32
using Output = HANDLE;
// CREATE_NEW fails when the path exists, so a file already there is not overwritten.
Output openNew(const char* path) {
  return CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}
bool opened(Output out) { return out != INVALID_HANDLE_VALUE; }
bool writeAll(Output out, const char* text, size_t length) {
  DWORD written = 0;
  return WriteFile(out, text, static_cast<DWORD>(length), &written, nullptr) && written == length;
}
void closeOutput(Output out) { CloseHandle(out); }
bool replace(const char* from, const char* to) {
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}
void removeFile(const char* path) { DeleteFileA(path); }
Output standardError() { return GetStdHandle(STD_ERROR_HANDLE); }
#else
using Output = int;
// O_EXCL refuses a path that exists already, as CREATE_NEW does on Windows.
Output openNew(const char* path) {
  return open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}
bool opened(Output out) { return out >= 0; }
// write may take only part of the text, so the loop goes on from where it stopped until nothing is
// left.
bool writeAll(Output out, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t written = write(out, text, length);
    if (written <= 0) return false;
    text += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}
void closeOutput(Output out) { close(out); }
bool replace(const char* from, const char* to) { return std::rename(from, to) == 0; }
void removeFile(const char* path) { unlink(path); }
Output standardError() { return STDERR_FILENO; }
#endif

bool writeText(Output out, const char* text) { return writeAll(out, text, std::strlen(text)); }

// A count in decimal, into `buffer`.
const char* decimal(size_t value, char (&buffer)[24]) {
  // Digits are laid down from the end of the buffer: 305 gives '5', '0', '3' backwards, and the
  // result points at the '3'. The 24 bytes hold the 20 digits of the largest 64-bit count and the
  // terminator. The result lives only as long as the caller's buffer.
  char* at = buffer + sizeof buffer - 1;
  *at = '\0';
  // The body runs once even for 0, which so comes out as "0" and not as an empty text.
  do {
    *--at = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return at;
}

}  // namespace

void beginInterruptibleBatch(const std::string& list, const std::vector<std::string>& inputs,
                             const std::string& doneWord) {
  auto* batch = new Batch;
  batch->inputs = inputs.size();
  if (!list.empty()) {
    // A run may change the working folder while it goes on.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(list, error);
    if (error) absolute = list;
    batch->list = copyText(absolute.string());
    // In the same folder as the list, so that the rename does not have to cross file systems.
    batch->temporary = copyText(varnel::temporaryPathBeside(absolute.string()));
  }
  batch->doneWord = copyText(doneWord);
  batch->notStarted = new char*[inputs.size()];
  batch->interrupted = new char*[inputs.size()];
  batch->finished = new std::atomic<char*>[inputs.size()];
  batch->stages = new std::atomic<int>[inputs.size()];
  // Both texts an unfinished input may need are made now, since the handler cannot build them.
  for (size_t i = 0; i < inputs.size(); ++i) {
    batch->notStarted[i] = copyText(statusLine(inputs[i], "not started"));
    batch->interrupted[i] = copyText(statusLine(inputs[i], "interrupted"));
    batch->finished[i] = nullptr;
    batch->stages[i] = kNotStarted;
  }
  // Frees a batch still published before the new one takes its place; storing over it would leak
  // it.
  endInterruptibleBatch();
  current = batch;
}

void batchInputStarted(size_t index) {
  Batch* batch = current.load();
  if (batch != nullptr && index < batch->inputs) batch->stages[index] = kStarted;
}

// The first finish of an input counts; a later one for the same index changes nothing.
void batchInputFinished(size_t index, const std::string& recordLine, bool ok) {
  Batch* batch = current.load();
  if (batch == nullptr || index >= batch->inputs || batch->finished[index].load() != nullptr)
    return;
  // The line goes in before the count and the stage: a signal between these steps already lists
  // the input as finished.
  batch->finished[index] = copyText(recordLine);
  ++(ok ? batch->done : batch->failed);
  batch->stages[index] = kFinished;
}

void endInterruptibleBatch() {
  // Whoever takes the batch owns it: here, or the handler, which never returns.
  Batch* batch = current.exchange(nullptr);
  if (batch == nullptr) return;
  for (size_t i = 0; i < batch->inputs; ++i) {
    std::free(batch->notStarted[i]);
    std::free(batch->interrupted[i]);
    // Null for an input that did not finish, which free accepts.
    std::free(batch->finished[i].load());
  }
  delete[] batch->notStarted;
  delete[] batch->interrupted;
  delete[] batch->finished;
  delete[] batch->stages;
  std::free(batch->list);
  std::free(batch->temporary);
  std::free(batch->doneWord);
  delete batch;
}

void writeInterruptedBatch() {
  // The batch is taken but not freed, as free may not be called in a signal handler and the
  // process is about to end.
  Batch* batch = current.exchange(nullptr);
  if (batch == nullptr) return;
  if (batch->list != nullptr && batch->temporary != nullptr) {
    const Output out = openNew(batch->temporary);
    if (opened(out)) {
      bool whole = true;
      for (size_t i = 0; i < batch->inputs; ++i) {
        const char* finished = batch->finished[i].load();
        const char* line = finished != nullptr                   ? finished
                           : batch->stages[i].load() == kStarted ? batch->interrupted[i]
                                                                 : batch->notStarted[i];
        // After the first failed write `whole` stays false and the remaining lines are skipped.
        whole = whole && line != nullptr && writeText(out, line) && writeText(out, "\n");
      }
      closeOutput(out);
      // A list that is incomplete or cannot be renamed is removed, and a list from an earlier run
      // stays as it was.
      if (!whole || !replace(batch->temporary, batch->list)) removeFile(batch->temporary);
    }
  }
  // A run of one input gets no summary line, though its list is still written.
  if (batch->inputs > 1) {
    const size_t done = batch->done.load();
    const size_t failed = batch->failed.load();
    char a[24], b[24], c[24], d[24];
    const Output err = standardError();
    writeText(err, "varnel: interrupted: ");
    writeText(err, decimal(batch->inputs, a));
    writeText(err, " files, ");
    writeText(err, decimal(done, b));
    writeText(err, " ");
    writeText(err, batch->doneWord != nullptr ? batch->doneWord : "done");
    writeText(err, ", ");
    writeText(err, decimal(failed, c));
    writeText(err, " failed, ");
    // Of 10 inputs with 6 done and 1 failed, 3 are told as not finished, whether they were
    // interrupted or not started.
    writeText(err, decimal(batch->inputs - done - failed, d));
    writeText(err, " not finished\n");
  }
}

}  // namespace varnel_cli
