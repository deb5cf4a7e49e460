# Two runs change one task at once: the later commit merges the other run's change into the
# stored task, and its journals record what was stored: undo.data's "old" is the task as stored
# before it (with the other run's tag), "new" and backlog.data's line the merged task.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf 'confirmation=off\nverbose=nothing\n' >> orvrc
$ orv add shared
# The on-modify script holds the run that sets SLOW until the file "go" appears.
$ printf '#!/bin/sh\nread original\nread modified\nif [ -n "$SLOW" ]; then touch "$SLOW/waiting"; while [ ! -e "$SLOW/go" ]; do :; done; fi\necho "$modified"\n' > data/hooks/on-modify-slow && chmod +x data/hooks/on-modify-slow
$ SLOW=$PWD orv 1 modify +mine > slow.out 2>&1 & echo $! > slow; while [ ! -e waiting ]; do :; done; orv 1 modify +theirs; touch go; while kill -0 $(cat slow) 2>/dev/null; do :; done; cat slow.out
$ orv _get 1.tags
theirs,mine
$ tail -1 data/backlog.data | grep -o '"tags":\[[^]]*\]'
"tags":["theirs","mine"]
$ tail -3 data/undo.data | head -1 | grep -o 'tags:"[^"]*"'
tags:"theirs"
$ tail -2 data/undo.data | head -1 | grep -o 'tags:"[^"]*"'
tags:"theirs,mine"
# One undo takes back this run's change alone.
$ orv undo >/dev/null && orv _get 1.tags
theirs
$ tail -1 data/backlog.data | grep -o '"tags":\[[^]]*\]'
"tags":["theirs"]
