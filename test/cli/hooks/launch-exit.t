# Hook scripts run around every command with six arguments; feedback lines become footnotes,
# a failing script's feedback becomes the errors and the run ends with status 4.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf '#!/bin/sh\nfor a in "$@"; do echo "$a"; done\n' > data/hooks/on-launch-args && chmod +x data/hooks/on-launch-args
$ orv rc.verbose=footnote vers 2>&1 >/dev/null
Configuration override rc.verbose:footnote
api:2
args:orv rc.verbose=footnote vers
command:version
rc:{{/.*}}/orvrc
data:{{/.*}}/data
version:2.5.0
$ rm data/hooks/on-launch-args
# Only executable files whose names begin with the event are scripts; a folder is skipped.
$ mkdir data/hooks/on-launch.d && printf '#!/bin/sh\necho never\n' > data/hooks/on-launch-off && orv rc.verbose=footnote _version
2.5.0
# A failing on-launch script stops the command: nothing runs, its feedback is the error.
$ printf '#!/bin/sh\necho "Not today."\nexit 1\n' > data/hooks/on-launch-veto && chmod +x data/hooks/on-launch-veto
$ orv rc.verbose=nothing _version
! Not today.
[exit 4]
$ printf '#!/bin/sh\nexit 1\n' > data/hooks/on-launch-veto
$ orv rc.verbose=nothing _version
! Hook Error: Expected feedback from a failing hook script.
[exit 4]
$ rm data/hooks/on-launch-veto
# A launch script must not return tasks.
$ printf '#!/bin/sh\necho "{\\"uuid\\":\\"x\\"}"\n' > data/hooks/on-launch-json && chmod +x data/hooks/on-launch-json
$ orv rc.verbose=nothing _version
! Hook Error: Expected 0 JSON task(s), found 1
[exit 4]
$ rm data/hooks/on-launch-json
# An on-exit script runs after the command; its failure changes only the status and messages.
$ printf '#!/bin/sh\ncat >/dev/null\necho "exit saw it"\nexit 2\n' > data/hooks/on-exit-fail && chmod +x data/hooks/on-exit-fail
$ orv rc.verbose=nothing version 2>&1 | tail -1
exit saw it
$ orv rc.verbose=nothing _version
2.5.0
! exit saw it
[exit 4]
# A script that cannot be started is reported as such, with the system's reason.
$ printf '#!/nonexistent/interpreter\nexit 0\n' > data/hooks/on-launch-broken && chmod +x data/hooks/on-launch-broken
$ orv rc.verbose=nothing _version
! Hook Error: The hook script '{{.*}}/data/hooks/on-launch-broken' could not be started: No such file or directory.
[exit 4]
$ rm data/hooks/on-launch-broken
