#pragma once
// Work done ahead on a few background threads, each piece under a key (a resource path), and
// taken by the main-thread code that would otherwise do it: a piece already done is handed over,
// one under way is waited for, and one not yet started runs on the taking thread at once.
// The work must touch nothing but its own inputs and result.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Weft
{
namespace Platform
{
namespace Background
{

// Runs task on one of the background threads (a handful, started on first use, joined at exit).
void run(std::function<void()> task);

} // namespace Background

template <class Result>
class Prefetch
{
public:
    using Work = std::function<Result()>;

    // Starts work for key unless a piece for key is already waiting to be taken.
    void start(const std::string& key, Work work)
    {
        std::shared_ptr<Piece> piece;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            std::shared_ptr<Piece>& slot = m_pieces[key];
            if (slot)
                return;
            slot = std::make_shared<Piece>();
            slot->work = std::move(work);
            piece = slot;
        }
        Background::run([piece] { runPiece(*piece); });
    }

    // The result of the piece for key, once done; false when nothing was started for key.
    bool take(const std::string& key, Result& result)
    {
        std::shared_ptr<Piece> piece;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto found = m_pieces.find(key);
            if (found == m_pieces.end())
                return false;
            piece = found->second;
            m_pieces.erase(found);
        }
        runPiece(*piece);
        std::unique_lock<std::mutex> lock(piece->mutex);
        piece->done.wait(lock, [&] { return piece->state == Piece::S_Done; });
        result = std::move(piece->result);
        return true;
    }

    // Forgets every piece not taken: those not started never run, the results of the others
    // are freed when they end.
    void discard()
    {
        std::map<std::string, std::shared_ptr<Piece>> pieces;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            pieces.swap(m_pieces);
        }
        for (auto& entry : pieces)
        {
            std::lock_guard<std::mutex> lock(entry.second->mutex);
            if (entry.second->state == Piece::S_Waiting)
            {
                entry.second->state = Piece::S_Done;
                entry.second->work = nullptr;
            }
        }
    }

    bool isEmpty() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pieces.empty();
    }

private:
    struct Piece
    {
        enum State
        {
            S_Waiting,
            S_Running,
            S_Done,
        };
        std::mutex mutex;
        std::condition_variable done;
        State state = S_Waiting;
        Work work;
        Result result{};
    };

    // Runs the piece's work unless another thread has started it already.
    static void runPiece(Piece& piece)
    {
        Work work;
        {
            std::lock_guard<std::mutex> lock(piece.mutex);
            if (piece.state != Piece::S_Waiting)
                return;
            piece.state = Piece::S_Running;
            work.swap(piece.work);
        }
        Result result = work();
        {
            std::lock_guard<std::mutex> lock(piece.mutex);
            piece.result = std::move(result);
            piece.state = Piece::S_Done;
        }
        piece.done.notify_all();
    }

    mutable std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<Piece>> m_pieces;
};

} // namespace Platform
} // namespace Weft
