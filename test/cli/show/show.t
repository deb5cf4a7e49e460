# show marks unknown settings in the error colour and changed ones in the warning colour, with
# the built-in default beneath a changed value.
$ printf '%s\n' 'verbose=blank,footnote,label' 'wekstart=monday' 'weekstart=monday' 'color.label=bold' 'report.mine.columns=id' 'orvd.credentials=org/me/s3cr3t' 'orvd.key=/keys/me.pem' 'zzz.unknown=1' 'editor=/usr/bin/vi' > orvrc
# Under a pipe there is no colour at all, the header included; the unrecognised block lists
# every unknown setting, also those the search word hides.
$ orv show start
\
Config Variable               Value
----------------------------- ------------
color.burndown.started        on color11
journal.time.start.annotation Started task
weekstart                     monday
  Default value               sunday
wekstart                      monday
\
Some of your .orvrc variables differ from the default values.
Your .orvrc file contains these unrecognized variables:
  wekstart
  zzz.unknown
\
\
\
$ orv rc._forcecolor=on show start 2>&1 | cat -v
\
^[[1;4mConfig Variable              ^[[0m ^[[1;4mValue       ^[[0m
color.burndown.started        on color11
journal.time.start.annotation Started task
^[[1;31mweekstart                    ^[[0m ^[[1;31mmonday      ^[[0m
^[[1;31m  Default value              ^[[0m ^[[1;31msunday      ^[[0m
^[[37;41mwekstart                     ^[[0m ^[[37;41mmonday      ^[[0m
\
Some of your .orvrc variables differ from the default values.
  These are highlighted in ^[[1;31mcolor^[[0m above.
\
Your .orvrc file contains these unrecognized variables:
  wekstart
  zzz.unknown
\
These are highlighted in ^[[37;41mcolor^[[0m above.
\
\
^[[38;5;3mConfiguration override rc._forcecolor:on^[[0m
# A setting known by its prefix and without a default has no default row.
$ orv rc._forcecolor=on show mine 2>&1 | cat -v
\
^[[1;4mConfig Variable        ^[[0m ^[[1;4mValue^[[0m
^[[1;31mreport.mine.columns    ^[[0m ^[[1;31mid   ^[[0m
report.mine.description
\
Some of your .orvrc variables differ from the default values.
  These are highlighted in ^[[1;31mcolor^[[0m above.
\
\
^[[38;5;3mConfiguration override rc._forcecolor:on^[[0m
# Secrets are masked: the key part of the credentials and the whole key setting.
$ orv show orvd
\
Config Variable  Value
---------------- -------------
orvd.ciphers     NORMAL
orvd.credentials org/me/******
orvd.key         ************
orvd.trust       strict
\
Some of your .orvrc variables differ from the default values.
\
$ orv show nosuch
\
Config Variable Value
--------------- -----
No matching configuration variables.
\
\
$ orv show all a
! You can only specify 'all' or a search string.
[exit 2]
# No word and "all" show every setting, defaults included.
$ orv show > plain && orv show all > all && cmp plain all && grep -c '^[a-z_]' plain
{{2[0-9][0-9]}}
$ grep -E '^(abbreviation.minimum|editor|urgency.age.max) ' plain
abbreviation.minimum               2
editor                             /usr/bin/vi
urgency.age.max                    365
$ orv show report | grep -E '^(report.mine|report.next.filter|indent.report|calendar.details.report)'
calendar.details.report      list
indent.report                0
report.mine.columns          id
report.mine.description
report.next.filter           status:pending limit:page
# Configuration checks follow the table.
$ orv rc.calendar.details=weird rc.calendar.holidays=odd show holidays
\
Config Variable   Value
----------------- -----
calendar.holidays odd
  Default value   none
\
Some of your .orvrc variables differ from the default values.
\
Configuration error: calendar.details contains an unrecognized value 'weird'.
Configuration error: calendar.holidays contains an unrecognized value 'odd'.
! Configuration override rc.calendar.details:weird
! Configuration override rc.calendar.holidays:odd
# _show prints every setting as the store holds it, sorted, secrets masked.
$ orv _show | grep -E '^(orvd|weekstart|editor|wekstart)'
editor=/usr/bin/vi
orvd.ciphers=NORMAL
orvd.credentials=org/me/******
orvd.key=************
orvd.trust=strict
weekstart=monday
wekstart=monday
$ orv _show | cut -d= -f1 | LC_ALL=C sort -c && orv _show | grep -c .
{{2[0-9][0-9]}}
$ orv _show | grep -c 's3cr3t\|me.pem'
0
[exit 1]
