#include "views/icon_loader.h"

#include <iterator>
#include <memory>

#include "framework/com_apartment.h"
#include "framework/ui_task.h"

namespace {

// A batch goes back when it holds this many icons or is this old, so that the
// list fills in steadily without a task per icon.
constexpr std::size_t kBatchIcons = 64;
constexpr DWORD kBatchMilliseconds = 100;

}  // namespace

IconLoader::IconLoader(HWND window, IconDelivery deliver)
    : window_(window), deliver_(std::make_shared<IconDelivery>(std::move(deliver))) {}

IconLoader::~IconLoader() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    worker_.Join();
    deliver_.reset();
}

void IconLoader::Request(const std::vector<IconLocation>& locations) {
    std::vector<Job> jobs;
    jobs.reserve(locations.size());
    for (const IconLocation& location : locations) jobs.push_back({location, std::nullopt});
    Enqueue(std::move(jobs));
}

void IconLoader::Request(std::vector<ProgramIconRequest>&& programs) {
    std::vector<Job> jobs;
    jobs.reserve(programs.size());
    for (ProgramIconRequest& program : programs) jobs.push_back({{}, std::move(program)});
    Enqueue(std::move(jobs));
}

void IconLoader::ForgetFiles() {
    const std::lock_guard<std::mutex> lock(mutex_);
    forgetFiles_ = true;
}

void IconLoader::Enqueue(std::vector<Job>&& jobs) {
    if (jobs.empty()) return;
    bool start = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        queue_.insert(queue_.begin(), std::make_move_iterator(jobs.begin()),
                      std::make_move_iterator(jobs.end()));
        while (queue_.size() > kMostWaiting) {
            givenUp_.push_back(std::move(queue_.back()));
            queue_.pop_back();
        }
        start = !running_;
        running_ = true;
    }
    if (start && !worker_.Start([this] { Run(); })) {
        // No thread: load here, at once.
        Run();
    }
}

bool IconLoader::Busy() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

void IconLoader::SetIconSizes(IconSizes sizes) {
    const std::lock_guard<std::mutex> lock(mutex_);
    sizes_ = sizes;
}

LoadedIcons IconLoader::GivenUp(Job&& job, IconSizes sizes) {
    LoadedIcons result{std::move(job.location), {}, false, sizes};
    if (job.program) result.programTag = job.program->tag;
    return result;
}

LoadedIcons IconLoader::Load(Job&& job, IconSizes sizes) {
    LoadedIcons result{std::move(job.location), {}, true, sizes};
    if (job.program) {
        if (!finder_) finder_ = std::make_unique<EntryIconFinder>();
        result.location = finder_->Find(job.program->entry);
        result.programTag = job.program->tag;
        result.found = true;
    }
    if (!result.location.path.empty()) result.icons = LoadFileIcons(result.location, sizes);
    return result;
}

void IconLoader::Run() {
    // Icons fill in behind what the user is doing: the window's own thread
    // comes first on a busy processor.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    // The shell's icon look-ups may need COM.
    const ComApartment com;
    std::vector<LoadedIcons> batch;
    DWORD batchStart = GetTickCount();
    for (;;) {
        Job job;
        IconSizes sizes;
        bool empty = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            for (Job& givenUp : givenUp_) batch.push_back(GivenUp(std::move(givenUp), sizes_));
            givenUp_.clear();
            if (forgetFiles_) {
                finder_.reset();
                forgetFiles_ = false;
            }
            empty = queue_.empty() || stopping_;
            if (!empty) {
                job = std::move(queue_.front());
                queue_.pop_front();
                sizes = sizes_;
            }
        }
        if (empty) {
            // Busy until the last batch is on its way, so that whoever waits
            // for the loader finds every icon handed over.
            const bool delivered = Deliver(batch);
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!delivered || (queue_.empty() && givenUp_.empty()) || stopping_) {
                running_ = false;
                return;
            }
            batchStart = GetTickCount();
            continue;
        }
        batch.push_back(Load(std::move(job), sizes));
        if (batch.size() >= kBatchIcons || GetTickCount() - batchStart >= kBatchMilliseconds) {
            Deliver(batch);
            batchStart = GetTickCount();
        }
    }
}

bool IconLoader::Deliver(std::vector<LoadedIcons>& batch) {
    if (batch.empty()) return true;
    auto shared = std::make_shared<std::vector<LoadedIcons>>(std::move(batch));
    batch.clear();
    // The loader may be gone by the time the task runs.
    const std::weak_ptr<IconDelivery> deliver = deliver_;
    return PostUiTask(window_, [shared, deliver] {
        if (const auto alive = deliver.lock()) (*alive)(std::move(*shared));
    });
}
