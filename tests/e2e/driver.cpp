/*
 * Runs a driver program as a child process and talks to it in lines over two pipes. The
 * constructor waits for the ready line and takes the screen's size from it. After that, call
 * writes one command and reads one answer through readLine, which keeps surplus bytes in unread
 * for the next read. The destructor asks the driver to quit, closes its input and then waits for
 * it.
 */
#include "driver.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

#include "child_process.h"

namespace {

constexpr auto readyTimeout = std::chrono::seconds(120);
constexpr auto answerTimeout = std::chrono::seconds(120);
constexpr auto quitTimeout = std::chrono::seconds(30);

}  // namespace

Driver::Driver(const std::vector<std::string>& command) {
    Pipe commands;
    Pipe answers;
    pid = spawn(command, {.descriptors = {{STDIN_FILENO, commands.readEnd},
                                          {STDOUT_FILENO, answers.writeEnd}}});
    toDriver = commands.take(commands.writeEnd);
    fromDriver = answers.take(answers.readEnd);
    std::istringstream ready;
    try {
        ready.str(readLine(readyTimeout));
    } catch (...) {
        // No destructor runs for a constructor that throws, so the process and both descriptors
        // are released here.
        stopGroup(pid);
        close(toDriver);
        close(fromDriver);
        throw;
    }
    std::string word;
    ready >> word >> screenWidth >> screenHeight;
    // An "error ..." line fails on its first word; "ready 1280" fails because the height stays 0.
    if (word != "ready" || screenWidth <= 0 || screenHeight <= 0) {
        stopGroup(pid);
        close(toDriver);
        close(fromDriver);
        throw std::runtime_error(command.front() + " did not start: " + ready.str());
    }
}

Driver::~Driver() {
    try {
        call("quit");
    } catch (const std::runtime_error&) {
        // It is stopped below all the same.
    }
    // The end of its input also tells the driver to stop, so this comes before the wait, in case
    // "quit" did not get through.
    close(toDriver);
    awaitProcess(pid, quitTimeout);
    close(fromDriver);
}

std::string Driver::call(const std::string& command) {
    const std::string line = command + "\n";
    // A driver that has ended must not end the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    if (write(toDriver, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        throw std::runtime_error("the driver takes no more commands: " + command);
    }
    const std::string answer = readLine(answerTimeout);
    if (answer == "ok") {
        return "";
    }
    // "ok 12 7" returns "12 7"; anything but "ok" alone or "ok " with data throws.
    if (answer.rfind("ok ", 0) == 0) {
        return answer.substr(3);
    }
    throw std::runtime_error(command + ": " + answer);
}

std::string Driver::readLine(std::chrono::milliseconds timeout) {
    // Fixed once, so an answer that arrives in pieces cannot extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t end = 0;
    while ((end = unread.find('\n')) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable = {fromDriver, POLLIN, 0};
        char chunk[4096];
        ssize_t count = 0;
        // The time left is checked before poll, which would take a negative timeout as no limit. A
        // read of 0 bytes means that the driver closed its output.
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) != 1 ||
            (count = read(fromDriver, chunk, sizeof chunk)) <= 0) {
            throw std::runtime_error("the driver gave no answer in time, or ended");
        }
        unread.append(chunk, static_cast<std::size_t>(count));
    }
    std::string line = unread.substr(0, end);
    // With "ok\nok 5\n" unread, this call returns "ok" and leaves "ok 5\n" for the next.
    unread.erase(0, end + 1);
    return line;
}
