# Text that is not UTF-8 is refused wherever it comes in: the command line, an import, a hook
# script's output; nothing is stored.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=new-id,affected >> orvrc
$ orv add Good
Created task 1.
$ cp data/pending.data before.data
$ orv add $'Bad \xff bytes'
! The command line argument 'Bad � bytes' is not valid UTF-8 text.
[exit 2]
$ orv 1 modify $'project:\xc3'
! The command line argument 'project:�' is not valid UTF-8 text.
[exit 2]
$ printf '{"uuid":"00000000-0000-4000-8000-000000000001","description":"Raw \xff","status":"pending","entry":"20260615T120000Z"}\n' > raw.json
$ orv import raw.json
Importing 'raw.json'
! The attribute 'description' of task 00000000-0000-4000-8000-000000000001 is not valid UTF-8 text.
[exit 2]
$ printf '%s\n' '{"uuid":"00000000-0000-4000-8000-000000000002","description":"Lone \udc80 half","status":"pending","entry":"20260615T120000Z"}' | orv import
Importing 'STDIN'
! The attribute 'description' of task 00000000-0000-4000-8000-000000000002 is not valid UTF-8 text.
[exit 2]
$ printf '#!/bin/sh\nread task\nprintf "Feedback \\377\\n"\necho "$task"\n' > data/hooks/on-add-bad && chmod +x data/hooks/on-add-bad
$ orv add Hooked
! Hook Error: The output of hook script '{{.*}}/data/hooks/on-add-bad' is not valid UTF-8 text.
[exit 4]
$ cmp data/pending.data before.data
