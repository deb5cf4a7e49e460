# The debug dump of the command line masks the sync secrets given as overrides, as the override
# footnotes do; other overrides are shown as given.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ orv rc.debug=on rc.orvd.credentials=org/me/s3cret rc.orvd.key:k3y rc.orvd.server=host:53589 _version 2>&1 | sed 's/\x1b\[[0-9;]*m//g' > debug.txt
$ grep -c 's3cret\|k3y' debug.txt
0
[exit 1]
$ grep -o "raw='rc\.orvd[^']*'\|value='[^']*'" debug.txt
value='on'
raw='rc.orvd.credentials=********'
value='********'
raw='rc.orvd.key:********'
value='********'
raw='rc.orvd.server=host:53589'
value='host:53589'
$ grep -c '^    .*orv rc.debug=on rc.orvd.credentials=\*\*\*\*\*\*\*\* rc.orvd.key:\*\*\*\*\*\*\*\* rc.orvd.server=host:53589 _version$' debug.txt
1
