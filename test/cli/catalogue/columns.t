# The column catalogue: types, styles with the default marked, examples, and the fixed rows.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=label,blank' >> orvrc
# The search word matches any part of a name, ignoring case.
$ orv columns DUE

Columns Type   Supported Formats Example
------- ------ ----------------- ----------------
due     date   formatted*        2026-06-15
               julian            {{[0-9.]+}}
               epoch             {{[0-9]+}}
               iso               20260615T{{[0-9]+}}Z
               age               2min
               remaining
               countdown         PT2M5S
<uda>   <type> default*
               indicator

* Means default format, and therefore optional.  For example, 'due' and 'due.formatted' are equivalent.
$ orv columns RGEN | sed -n '4p'
urgency numeric real*             4.6
# A word that matches nothing leaves the fixed rows.
$ orv columns nothing-matches

Columns Type   Supported Formats Example
------- ------ ----------------- -------
<uda>   <type> default*
               indicator

* Means default format, and therefore optional.  For example, 'due' and 'due.formatted' are equivalent.
$ orv rc.verbose=nothing columns nothing-matches
<uda>   <type> default*
               indicator

* Means default format, and therefore optional.  For example, 'due' and 'due.formatted' are equivalent.
$ orv columns due entry
! You can only specify one search string.
[exit 2]
# A user-defined attribute: its type, the two styles, no examples.
$ orv rc.uda.size.type=numeric columns size

Columns Type    Supported Formats Example
------- ------- ----------------- -------
size    numeric default*
                indicator
<uda>   <type>  default*
                indicator

* Means default format, and therefore optional.  For example, 'due' and 'due.formatted' are equivalent.
# The whole table lists every column in name order, then the fixed rows and the footnote.
$ orv rc.verbose=nothing columns | grep -v '^ ' | cut -d' ' -f1
depends
description
due
end
entry
id
imask
mask
modified
parent
priority
project
recur
scheduled
start
status
tags
until
urgency
uuid
wait
<uda>

*
$ orv rc.uda.size.type=numeric _columns
depends
description
due
end
entry
id
imask
mask
modified
parent
priority
project
recur
scheduled
size
start
status
tags
until
urgency
uuid
wait
$ orv _columns extra
! The '_columns' command does not allow 'extra'.
[exit 2]
