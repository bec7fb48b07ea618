#pragma once

namespace varnel_cli {

// On SIGINT, SIGTERM or SIGHUP (Ctrl-C, Ctrl-Break or a closed console on
// Windows) the run removes its temporary files, its list of them and its
// locks, writes what an interrupted batch still tells, and ends by the same
// signal, as other programs do. A signal the process was started to ignore
// stays ignored.
void catchInterrupts();

}  // namespace varnel_cli
