# Refused additions write nothing.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=footnote,new-id,new-uuid,affected,project >> orvrc
$ orv add
! Additional text must be provided.
[exit 2]
$ orv add +home
! A task must have a description.
[exit 2]
$ orv add Bad tag +TODAY
! Virtual tags (including 'TODAY') are reserved and may not be added or removed.
[exit 2]
# A tag holding commas is stored as several tags, so each piece is checked.
$ orv add Bad tag +home,TODAY
! Virtual tags (including 'TODAY') are reserved and may not be added or removed.
[exit 2]
$ ls data
hooks
