# With colour on, only the program name and the version are bold; a pipe gets them plain.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ orv rc.verbose=nothing version | head -2

orv 2.5.0 built for linux
$ orv rc.verbose=nothing rc._forcecolor=on version | head -2 | cat -v

^[[1morv^[[0m ^[[1m2.5.0^[[0m built for linux
