# Settings come from the defaults, then the file, then overrides; headers go to standard error
# before the output, errors last.
$ orv rc.confirmation=off _version
2.5.0
$ orv version foo
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data
! The 'version' command does not allow 'foo'.
[exit 2]
# orv alone runs the default command, shown in square brackets.
$ orv rc.verbose=header
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data
! [orv next rc.verbose=header]
[exit 1]
$ orv 1
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data
! No command specified - assuming 'information'.
! No matches.
[exit 1]
# ORVRC wins over rc:FILE, and its header comes second.
$ echo 'default.command=version' > other.rc && orv rc:other.rc 2>&1 >/dev/null
Using alternate .orvrc file {{/.*}}/other.rc
ORVRC override: {{/.*}}/orvrc
ORVDATA override: {{/.*}}/data
[orv next rc:other.rc]
No matches.
[exit 1]
$ env -u ORVRC orv rc:other.rc rc.verbose=nothing

orv 2.5.0 built for linux

Documentation for Orvane can be found using 'man orv', 'man orvrc', 'man
orv-color', 'man orv-sync'

# ORVDATA wins over data.location and rc.data.location.
$ ORVDATA=$PWD/elsewhere orv rc.data.location=/nowhere _version 2>&1 && ls elsewhere
2.5.0
hooks
# With debug on, the performance line ends the debug output, followed by an empty line.
$ orv rc.debug=on rc.debug.parser=0 _version 2>&1 >/dev/null | tail -2
Perf orv 2.5.0 - 20260615T120000Z init:{{\d+}} load:{{\d+}} gc:{{\d+}} filter:{{\d+}} commit:{{\d+}} sort:{{\d+}} render:{{\d+}} hooks:{{\d+}} other:{{\d+}} total:{{\d+}}

