# An on-add script gets the new task as one JSON line and returns it, changed or not; a failing
# script vetoes the task and nothing is written.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=new-id' >> orvrc
$ printf '#!/bin/sh\nread task\necho "$task" | sed "s/\\"description\\":\\"[^\\"]*\\"/\\"description\\":\\"Changed by hook\\"/"\n' > data/hooks/on-add-rename && chmod +x data/hooks/on-add-rename
$ orv add Buy milk
Created task 1.
$ orv _get 1.description
Changed by hook
$ rm data/hooks/on-add-rename && printf '#!/bin/sh\nread task\necho "No new tasks today."\nexit 1\n' > data/hooks/on-add-veto && chmod +x data/hooks/on-add-veto
$ cp data/pending.data before && orv add Another
! No new tasks today.
[exit 4]
$ cmp before data/pending.data && echo unchanged
unchanged
# A script must return exactly one task, with the same uuid.
$ printf '#!/bin/sh\nread task\n' > data/hooks/on-add-veto
$ orv add Another
! Hook Error: Expected 1 JSON task(s), found 0
[exit 4]
$ printf '#!/bin/sh\nread task\necho "{\\"uuid\\":\\"00000000-0000-0000-0000-000000000000\\",\\"description\\":\\"x\\"}"\n' > data/hooks/on-add-veto
$ orv add Another
! Hook Error: JSON must be for the same task: {{[0-9a-f-]+}} != 00000000-0000-0000-0000-000000000000
[exit 4]
$ cmp before data/pending.data && echo unchanged
unchanged
