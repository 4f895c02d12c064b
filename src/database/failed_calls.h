// The database calls that failed while a piece of work ran: a save that did not go through says
// why with the first of them, also where the call showed no report (the program closing, a call
// refused while another one waited).
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace Lib_Data_BTrieve {

// Notes, from its creation to its end, the first call that ended on a status its caller cannot
// take for an answer: a change that did not happen, a read that failed (not found and end of
// file are answers), a call refused. Watches may nest; each sees every call made while it lives.
class FailedCallWatch {
public:
    FailedCallWatch();
    ~FailedCallWatch();
    FailedCallWatch(const FailedCallWatch&) = delete;
    FailedCallWatch& operator=(const FailedCallWatch&) = delete;

    // That call's history line with its status in front ("S:00085 File:20 ..."), or empty.
    const QString& First() const { return first_; }

private:
    friend void NoteCallEnd(int16_t op, int16_t status, const std::function<QString()>& line);
    QString first_;
    FailedCallWatch* outer_;
};

// Told by the database call of each call's end: its operation, its status and its history line
// with the status in front (asked only when a watch wants it).
void NoteCallEnd(int16_t op, int16_t status, const std::function<QString()>& line);

}  // namespace Lib_Data_BTrieve
