// What a hostile HTTP fake does with what it is sent: it keeps every request's query string, form
// body, parameters and header lines, and gives them all back (the newest 64) in each answer's
// headers ("X-Echo-<n>: <item>") and wherever the test's body says "@ECHO@". "@P:name@" in a body
// becomes the value of the parameter name of any request seen so far, as an id of the answer
// would carry it. Used by the fakes under their own mutex.
#pragma once

#include <httplib.h>

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

class EchoMemory {
public:
    static constexpr size_t kKeptItems = 64;

    void Seen(const httplib::Request& request) {
        const size_t query = request.target.find('?');
        if (query != std::string::npos) Keep("query: " + request.target.substr(query + 1));
        if (!request.body.empty()) Keep("body: " + request.body);
        for (const auto& [name, value] : request.params) {
            Keep(name + ": " + value);
            params_[name] = value;
        }
        for (const auto& [name, value] : request.headers) Keep(name + ": " + value);
    }

    std::vector<std::pair<std::string, std::string>> Headers() const {
        std::vector<std::pair<std::string, std::string>> headers;
        for (const std::string& item : items_) {
            headers.emplace_back("X-Echo-" + std::to_string(headers.size()), item);
        }
        return headers;
    }

    // body with its markers filled; the echo is escaped so that it stays text in markup.
    std::string Fill(std::string body) const {
        std::string echo;
        for (const std::string& item : items_) echo += Escaped(item) + " ";
        Replace(body, "@ECHO@", echo);
        for (const auto& [name, value] : params_) Replace(body, "@P:" + name + "@", Escaped(value));
        return body;
    }

private:
    void Keep(const std::string& item) {
        // A line break cannot go into a header, and would not come back whole.
        if (item.find_first_of("\r\n") != std::string::npos) return;
        items_.push_back(item);
        if (items_.size() > kKeptItems) items_.pop_front();
    }

    static std::string Escaped(const std::string& text) {
        std::string escaped;
        for (char c : text) {
            if (c == '&') {
                escaped += "&amp;";
            } else if (c == '<') {
                escaped += "&lt;";
            } else {
                escaped += c;
            }
        }
        return escaped;
    }

    static void Replace(std::string& text, const std::string& marker, const std::string& value) {
        for (size_t at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + value.size())) {
            text.replace(at, marker.size(), value);
        }
    }

    std::deque<std::string> items_;
    std::map<std::string, std::string> params_;
};
