// The entry point in a web page. The program runs to its end inside main,
// sleeping whenever the browser has its turn; once it is over, the page says
// so and offers to start it again.
#include "platform/entry.h"

extern "C" void web_program_ended(int status);

int main() {
    const int status = ProgramMain(nullptr);
    web_program_ended(status);
    return status;
}
