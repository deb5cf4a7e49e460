# Settings are changed in the file named by ORVRC, each holding line after its own question.
$ printf '%s\n' 'verbose=blank,footnote,label' '  weekstart = Monday # week' 'recurrence.confirmation=no' 'nag=a' '# nag=commented' 'nag=b' > orvrc
$ orv config weekstart Sunday
< y
Are you sure you want to change the value of 'weekstart' from 'Monday' to 'Sunday'? (yes/no) Config file {{/.*}}/orvrc modified.
# A declined change writes nothing and is no failure; the end of input declines too.
$ md5sum orvrc > sums
$ orv config weekstart Tuesday
< n
Are you sure you want to change the value of 'weekstart' from 'Sunday' to 'Tuesday'? (yes/no) No changes made.
$ orv config weekstart Tuesday
Are you sure you want to change the value of 'weekstart' from 'Sunday' to 'Tuesday'? (yes/no) No changes made.
$ orv config newone 1
Are you sure you want to add 'newone' with a value of '1'? (yes/no) No changes made.
$ md5sum --quiet -c sums
# Both lines holding a setting are rewritten, the commented-out one is not.
$ orv config nag c
< y
< y
Are you sure you want to change the value of 'nag' from 'b' to 'c'? (yes/no) Are you sure you want to change the value of 'nag' from 'b' to 'c'? (yes/no) Config file {{/.*}}/orvrc modified.
# A declined removal is status 1.
$ orv config nag
< n
< no
Are you sure you want to remove 'nag'? (yes/no) Are you sure you want to remove 'nag'? (yes/no) No changes made.
[exit 1]
$ orv config nag
< y
< n
Are you sure you want to remove 'nag'? (yes/no) Are you sure you want to remove 'nag'? (yes/no) Config file {{/.*}}/orvrc modified.
# confirmation is its own setting: recurrence.confirmation stays, a line is added.
$ orv config confirmation no
< yes
Are you sure you want to add 'confirmation' with a value of 'no'? (yes/no) Config file {{/.*}}/orvrc modified.
$ orv config editor /usr/bin/vi
Config file {{/.*}}/orvrc modified.
$ orv config report.home.filter status:pending +home
Config file {{/.*}}/orvrc modified.
$ orv config color ''
Config file {{/.*}}/orvrc modified.
$ orv config search 'tags.has:#urgent' '  and  '
Config file {{/.*}}/orvrc modified.
$ cat -A orvrc
verbose=blank,footnote,label$
weekstart=Sunday # week$
recurrence.confirmation=no$
\# nag=commented$
nag=c$
confirmation=no$
editor=\/usr\/bin\/vi$
report.home.filter=status:pending +home$
color=$
search=tags.has:\u0023urgent and$
# The next run reads every value back as it was given.
$ orv _show | grep -E '^(weekstart|editor|report.home.filter|search|nag)='
editor=/usr/bin/vi
nag=c
report.home.filter=status:pending +home
search=tags.has:#urgent and
weekstart=Sunday
# Missing names, absent settings and names that would read back as something else.
$ orv config
! Specify the name of a config variable to modify.
[exit 2]
$ orv config '' x
! Specify the name of a config variable to modify.
[exit 2]
$ orv config nosuch
! No entry named 'nosuch' found.
[exit 2]
$ orv config 'nag#x' 1
! The setting name 'nag#x' cannot be stored: a name may not hold '=', '#' or control characters, nor begin or end with a blank.
[exit 2]
$ orv config 'a=b' 1
! The setting name 'a=b' cannot be stored: a name may not hold '=', '#' or control characters, nor begin or end with a blank.
[exit 2]
$ md5sum orvrc > sums
# A write that fails leaves the old file whole and no copy beside it.
$ trap '' XFSZ; ulimit -f 0; orv config nag d
! Could not write the configuration file '{{/.*}}/orvrc': File too large.
[exit 2]
$ md5sum --quiet -c sums && ls -A
data
home
orvrc
sums
# A link is followed: the file it names is rewritten, the link stays.
$ mv orvrc real && ln -s real orvrc && chmod 640 real
$ orv config nag e
Config file {{/.*}}/orvrc modified.
$ test -L orvrc && stat -c %a real && grep ^nag real
640
nag=e
# _config lists every setting name, defaults included, in byte order.
$ orv _config | grep -c .
{{2[0-9][0-9]}}
$ orv _config | sort -c && orv _config | grep -xE 'abbreviation.minimum|nag|weekstart'
abbreviation.minimum
nag
weekstart
