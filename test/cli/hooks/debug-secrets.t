# With debug.hooks at 2, the hook debug output shows the arguments with the secret overrides
# masked, as the other debug output shows them; the script itself gets them as typed.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf '#!/bin/sh\nread task\necho "$task"\nprintf "%%s\\n" "$@" | grep "^args:" > "$(dirname "$0")/../../seen"\n' > data/hooks/on-add-args && chmod +x data/hooks/on-add-args
$ orv rc.debug.hooks=2 rc.orvd.credentials=org/user/s3cret rc.orvd.key:/keys/private.pem add Buy milk 2>&1 | grep -c 's3cret\|private\.pem'
0
[exit 1]
$ orv rc.debug.hooks=2 rc.orvd.credentials=org/user/s3cret rc.orvd.key:/keys/private.pem add Buy milk 2>&1 | grep '^  args:' | sed 's/^  args:[^ ]* //'
rc.debug.hooks=2 rc.orvd.credentials=******** rc.orvd.key:******** add Buy milk
$ sed 's/^args:[^ ]* //' seen
rc.debug.hooks=2 rc.orvd.credentials=org/user/s3cret rc.orvd.key:/keys/private.pem add Buy milk
